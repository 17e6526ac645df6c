// The one place that knows which GTK 3 and WebKitGTK (API 4.1) calls this machine offers and
// how they differ between releases; the rest of the backend calls these instead.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "core/result.h"

namespace tavix::gtk {

// A web context that writes nothing to disk (no cookies, cache or storage) and treats the
// private scheme as a secure origin of its own.
WebKitWebContext* new_private_context(const char* scheme);

// The web view paints its pages without compositing layers in GL.
void paint_without_gpu_compositing(WebKitSettings* settings);

// Lets pages give each animation a frame rate of its own; false where the engine cannot.
bool enable_animation_frame_rates(WebKitSettings* settings);

// Adds `source` to every frame of every page the manager's views load, at document start.
void add_document_start_script(WebKitUserContentManager* manager, const std::string& source);

// Adds a user style sheet, outside the page's policy, to every frame the manager's views load.
void add_user_style_sheet(WebKitUserContentManager* manager, const std::string& source);

// Registers a message channel whose postMessage() returns a promise of the reply.
// The signal to connect is reply_signal_name(name).
bool register_reply_channel(WebKitUserContentManager* manager, const char* name);
std::string reply_signal_name(const char* name);

// Runs `script` in the page's main world; `done` gets the completion value as JSON (undefined
// becomes "null"), or an error carrying the exception's text.
void evaluate_script(WebKitWebView* view, const std::string& script,
                     std::function<void(Result<std::string>)> done);
// Runs `body` as the body of an async function and waits for the promise it returns.
void call_async_function(WebKitWebView* view, const std::string& body,
                         std::function<void(Result<std::string>)> done);

// A timestamp the window manager accepts for raising and focusing over other applications.
guint32 activation_time(GtkWidget* window);

// Whether the window manager already holds the window maximised or full screen. On X11 GDK may
// learn that only after the configure event that gave the window its new size.
bool enlarged_by_window_manager(GtkWidget* window);

}  // namespace tavix::gtk
