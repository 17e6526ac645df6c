// Tells the user when a window's page stops answering (its process busy in an endless script,
// or stopped): a bar above the page offers to wait or to load the page again, and goes away by
// itself once the page answers. The menus and quitting never depend on the page. Main thread
// only.
#pragma once

#include <webkit2/webkit2.h>

namespace tavix::gtk {

class UnresponsivePage {
 public:
  // `view` must already sit in a vertical GtkBox, where the bar goes above it.
  explicit UnresponsivePage(WebKitWebView* view);
  ~UnresponsivePage();
  UnresponsivePage(const UnresponsivePage&) = delete;
  UnresponsivePage& operator=(const UnresponsivePage&) = delete;

 private:
  static void on_responsiveness(GObject*, GParamSpec*, gpointer self);
  static void on_ended(gpointer self);
  static void on_response(GtkInfoBar*, gint response, gpointer self);

  WebKitWebView* view_;       // weak: cleared when the view goes
  GtkWidget* bar_ = nullptr;  // owned by the view's box
};

}  // namespace tavix::gtk
