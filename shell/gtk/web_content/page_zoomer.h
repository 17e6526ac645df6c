// The page zoom of a window's web view: the View menu's zoom items, and Ctrl with the wheel over
// the page, step it; the level holds for every page the view shows until the window closes.
// Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include "app/page_zoom.h"

namespace tavix::gtk {

class PageZoomer {
 public:
  explicit PageZoomer(WebKitWebView* view);
  ~PageZoomer();
  PageZoomer(const PageZoomer&) = delete;
  PageZoomer& operator=(const PageZoomer&) = delete;

  void change(ZoomChange change);

 private:
  static gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer self);

  WebKitWebView* view_;  // weak: cleared when the view goes
  PageZoom zoom_;
  WheelZoom wheel_;
};

}  // namespace tavix::gtk
