// The page bridge: the one place a page's script can ask the shell for anything. It answers
// questions (name, version, window state), opens outside addresses that pass the open pattern,
// and refuses everything that would change windows, the application or the system.
//
// Commands, each with one text argument:
//   "app.name", "app.version"  → the package's name / version, as JSON strings
//   "window.state"             → {"label":…,"maximized":…,"minimized":…} of the sender's window
//   "shell.open" <address>     → true once handed to the opener; NotAllowed when the pattern
//                                fails, the address holds a control character or is longer
//                                than kOpenableAddressLimit (logged: a page's own link, cut
//                                short by nobody, would otherwise just not open), or the
//                                sender's window has no user action left to spend (one open
//                                per click or key press, and a refused address spends none);
//                                the pattern's own error when it did not compile
//   any other "app.", "window.", "process.", "program.", "notification." or "shell." command
//                              → NotAllowed
//   anything else              → Invalid
// Commands are compared whole. Messages from any origin but the application's own are refused
// with NotAllowed.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "app/platform.h"
#include "core/config.h"
#include "core/result.h"

namespace tavix {

// The longest address handed to the opener. The system's opener passes the address on as one
// argument of a command line, and the kernel takes no single argument of 128 KiB or more; the
// rest is left for what a launcher may add to the same argument.
inline constexpr size_t kOpenableAddressLimit = 120 * 1024;

class PageBridge {
 public:
  // Keeps references to all three; they must outlive the bridge. `log` takes one line for each
  // address refused as too long.
  PageBridge(const Config& config, Platform& platform, std::ostream& log);

  Result<std::string> handle(const PageMessage& message) const;

 private:
  Result<std::string> window_state(const std::string& label) const;
  Result<std::string> open_outside(const std::string& label, const std::string& address) const;

  const Config& config_;
  Platform& platform_;
  std::ostream& log_;
};

// The origin ("scheme://host[:port]", lower case) of an absolute URL with an authority;
// "null" for any other address.
std::string origin_of(std::string_view url);

// `text` as a JSON string literal.
std::string json_string(std::string_view text);

}  // namespace tavix
