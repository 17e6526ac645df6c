// Feeds a web view's PageRest (app/page_rest.h) with whether the view's window is the active one
// (GtkWindow's is-active) and whether the desktop's power saver is on (GLib's power profile
// monitor), and tells the page of each change, and each new page that it comes to while
// resting, through the endless animations script's rest function. Without it, the engine would
// throttle only a page it knows to be hidden: in GTK 3 it never learns that a window it shows
// is not in use. Owned by the view's WebContentView; main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include "app/page_rest.h"
#include "gtk/gobject_ptr.h"

namespace tavix::gtk {

class PageRestFeed {
 public:
  explicit PageRestFeed(WebKitWebView* view);
  ~PageRestFeed();
  PageRestFeed(const PageRestFeed&) = delete;
  PageRestFeed& operator=(const PageRestFeed&) = delete;

 private:
  void watch_window();
  void tell_page(bool rest);

  static void on_hierarchy(GtkWidget*, GtkWidget*, gpointer self);
  static void on_window_active(GObject*, GParamSpec*, gpointer self);
  static void on_power_saver(GObject*, GParamSpec*, gpointer self);
  static void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_view_destroyed(GtkWidget*, gpointer self);

  WebKitWebView* view_;          // cleared when the view goes
  GtkWindow* window_ = nullptr;  // weak: the view's window while it is in one
  GObjectPtr<GPowerProfileMonitor> power_;
  PageRest rest_;
};

}  // namespace tavix::gtk
