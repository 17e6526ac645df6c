// The program's command line, answered before the display or the session bus is touched, in the
// user's language as GLib reads it from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <optional>

namespace tavix::gtk {

// The exit status when the command line was answered (help, version, a refused argument);
// nothing when the client is to run.
std::optional<int> answer_command_line(int argc, char** argv);

}  // namespace tavix::gtk
