// What the shell adds to the pages a content manager's web views load: scripts at document
// start, user style sheets and message channels whose postMessage() returns a promise of the reply.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace tavix::gtk {

// The script world of the shell's own scripts that the pages need not see (see
// endless_animations_script()): the page cannot reach their state, nor they the page's scripts.
inline constexpr const char* kShellScriptWorld = "tavix-shell";

// Adds `source` to every frame of every page the manager's views load, at document start, in
// the page's own script world or in `world`.
void add_document_start_script(WebKitUserContentManager* manager, const std::string& source,
                               const char* world = nullptr);

// Adds a user style sheet, outside the page's policy, to every frame the manager's views load.
void add_user_style_sheet(WebKitUserContentManager* manager, const std::string& source);

// Registers a message channel whose postMessage() returns a promise of the reply.
// The signal to connect is reply_signal_name(name).
bool register_reply_channel(WebKitUserContentManager* manager, const char* name);
std::string reply_signal_name(const char* name);

}  // namespace tavix::gtk
