#include "gtk/web_content/page_zoomer.h"

#include <cstdlib>

namespace tavix::gtk {
namespace {

// The wheel's turn in notches, negative away from the user; 0 for a sideways scroll.
double vertical_delta(const GdkEventScroll& event) {
  switch (event.direction) {
    case GDK_SCROLL_UP: return -1;
    case GDK_SCROLL_DOWN: return 1;
    case GDK_SCROLL_SMOOTH: return event.delta_y;
    default: return 0;
  }
}

}  // namespace

PageZoomer::PageZoomer(WebKitWebView* view) : view_(view) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  // Ahead of the view's own handler, which would scroll the page.
  g_signal_connect(view_, "scroll-event", G_CALLBACK(on_scroll), this);
}

PageZoomer::~PageZoomer() {
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void PageZoomer::change(ZoomChange change) {
  if (view_ && zoom_.change(change)) webkit_web_view_set_zoom_level(view_, zoom_.factor());
}

gboolean PageZoomer::on_scroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  auto* self = static_cast<PageZoomer*>(data);
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return FALSE;
  const int notches = self->wheel_.notches(vertical_delta(*event));
  for (int i = 0; i < std::abs(notches); ++i) self->change(WheelZoom::direction(notches));
  return TRUE;  // with Ctrl the wheel zooms, and never scrolls the page
}

}  // namespace tavix::gtk
