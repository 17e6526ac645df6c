// The page bridge's channel in a web view: a message a page posts on it goes to the window's
// MessageHandler, and the handler's answer goes back as the value (or the error) of the promise
// postMessage() returned.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "app/platform.h"

namespace tavix::gtk {

// Answers `message`, posted by the page at `page_address` (null when the view has none) in the
// window labelled `window_label`. A message not read whole as a command and an argument is refused (see page_message.h).
void answer_page_message(const MessageHandler& handler, const std::string& window_label,
                         const char* page_address, JSCValue* message,
                         WebKitScriptMessageReply* reply);

}  // namespace tavix::gtk
