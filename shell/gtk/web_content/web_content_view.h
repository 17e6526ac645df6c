// A window's web view and everything wired into it: the window's WebContent (the private
// scheme's answers, the document-start scripts, the page channel), the view's settings, and
// the handlers for what its pages ask of the shell. Every connection to the view is made in
// connect_handlers(). Owned by its window, main thread only; the view itself belongs to the
// window's widgets and goes when they do.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform.h"
#include "gtk/gobject_ptr.h"
#include "gtk/web_content/page_rest_feed.h"

namespace tavix::gtk {

class WebContentView {
 public:
  // Creates the view in `context` (see web_view() for failure); page messages carry the
  // window's label.
  WebContentView(WebKitWebContext* context, const WindowConfig& config, WebContent content);
  ~WebContentView();
  WebContentView(const WebContentView&) = delete;
  WebContentView& operator=(const WebContentView&) = delete;

  // Null when WebKit could not make the view, and once the view is destroyed.
  WebKitWebView* web_view() const { return view_; }
  WebKitUserContentManager* content_manager() const { return content_manager_.get(); }

  // Where the page's messages go; the shell's own requests (an outside link the user chose)
  // go the same way.
  const MessageHandler& message_handler() const { return content_.message_handler; }

  // The answer to a request on the private scheme from this view.
  std::optional<Response> answer(std::string_view url) const;

 private:
  void connect_handlers(const WindowConfig& config);

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint time,
                               gpointer);
  static void on_view_destroyed(GtkWidget*, gpointer self);

  std::string window_label_;
  WebContent content_;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  WebKitWebView* view_ = nullptr;  // owned by the window's widgets
  std::unique_ptr<PageRestFeed> rest_feed_;
};

}  // namespace tavix::gtk
