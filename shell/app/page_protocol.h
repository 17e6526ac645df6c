// How a page talks to the shell: the channel the shell's page script posts its messages on, and
// the commands the page bridge answers there. A message is {command: text, argument: text}; the
// reply is a promise of the bridge's answer.
#pragma once

#include <string_view>

namespace tavix {

// The name of the script message handler: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view kMessageChannel = "tavix";

// Opens an outside address with the desktop's handler, for a click or key of the user.
inline constexpr std::string_view kOpenCommand = "shell.open";
inline constexpr std::string_view kNameCommand = "app.name";
inline constexpr std::string_view kVersionCommand = "app.version";
inline constexpr std::string_view kWindowStateCommand = "window.state";

}  // namespace tavix
