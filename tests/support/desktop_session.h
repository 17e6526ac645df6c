// What a desktop's window manager or compositor runs with in the tests: a home and a runtime
// folder of its own inside its session folder, so that nothing it writes or starts reaches the
// developer's desktop or another test's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavix::test {

// Makes `session`/home and `session`/run (mode 700) and gives the environment entries that
// point there. No accessibility bus: it would be looked for on the desktop's own session bus.
std::vector<std::string> desktop_session_environment(const std::filesystem::path& session);

}  // namespace tavix::test
