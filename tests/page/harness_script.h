// The page-test harness's own document-start script, added only in tests: it reports policy
// violations and script errors to the harness, counts button and key releases so that real
// input can be awaited, looks at the page as each of its messages opens, and replaces setTimeout, setInterval and Date with a virtual clock that
// moves only when the test advances it (window.__tavixHarness.advance(ms)).
#pragma once

#include <string_view>

namespace tavix::test {

// The message channel the script reports on: {kind: "violation" | "error", text}.
inline constexpr std::string_view kHarnessChannel = "tavixHarness";

std::string_view harness_script();

}  // namespace tavix::test
