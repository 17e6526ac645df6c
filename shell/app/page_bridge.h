// The page bridge: the one place a page's script can ask the shell for anything. It answers
// questions (name, version, window state), opens outside addresses that pass the open pattern,
// and refuses everything that would change windows, the application or the system.
//
// Commands, each with one text argument:
//   "app.name", "app.version"  → the package's name / version, as JSON strings
//   "window.state"             → {"label":…,"maximized":…,"minimized":…} of the sender's window
//   "shell.open" <address>     → true once handed to the opener; NotAllowed when the pattern
//                                fails, the address holds a NUL or the sender's window has no
//                                user action left to spend (one open per click or key press);
//                                the pattern's own error when it did not compile
//   any other "app.", "window.", "process.", "program.", "notification." or "shell." command
//                              → NotAllowed
//   anything else              → Invalid
// Commands are compared whole. Messages from any origin but the application's own are refused
// with NotAllowed.
#pragma once

#include <string>

#include "app/platform.h"
#include "core/config.h"
#include "core/result.h"

namespace tavix {

class PageBridge {
 public:
  // Keeps references to both; they must outlive the bridge.
  PageBridge(const Config& config, Platform& platform);

  Result<std::string> handle(const PageMessage& message) const;

 private:
  Result<std::string> window_state(const std::string& label) const;
  Result<std::string> open_outside(const std::string& label, const std::string& address) const;

  const Config& config_;
  Platform& platform_;
};

// The origin ("scheme://host[:port]", lower case) of an absolute URL with an authority;
// "null" for any other address.
std::string origin_of(std::string_view url);

// `text` as a JSON string literal.
std::string json_string(std::string_view text);

}  // namespace tavix
