// What the shell adds to the pages a content manager's web views load: scripts at document
// start, user style sheets and message channels whose postMessage() returns a promise of the reply.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace tavix::gtk {

// Adds `source` to every frame of every page the manager's views load, at document start.
void add_document_start_script(WebKitUserContentManager* manager, const std::string& source);

// Adds a user style sheet, outside the page's policy, to every frame the manager's views load.
void add_user_style_sheet(WebKitUserContentManager* manager, const std::string& source);

// Registers a message channel whose postMessage() returns a promise of the reply.
// The signal to connect is reply_signal_name(name).
bool register_reply_channel(WebKitUserContentManager* manager, const char* name);
std::string reply_signal_name(const char* name);

}  // namespace tavix::gtk
