/*
 * Measures the work area of a window's monitor and the frame around the window. Before the window
 * is realized, it uses a default monitor and a frame of zero.
 */
#include "gtk/screen_room.h"

#include <algorithm>

namespace tavix::gtk {
namespace {

GdkMonitor* monitor_of(GtkWidget* window) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkWindow* native = gtk_widget_get_window(window);
  GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native)
                               : gdk_display_get_primary_monitor(display);
  // A display may name no primary monitor, as under Wayland; the first one then serves, and null
  // means there is none.
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

Insets frame_insets(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (!native) return {};
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  int x = 0, y = 0;
  gdk_window_get_origin(native, &x, &y);
  const int width = gdk_window_get_width(native), height = gdk_window_get_height(native);
  // Left, top, right, bottom. A frame at x 100, 810 wide, around content at x 105, 800 wide, gives
  // 5 on the left and 100 + 810 - 105 - 800 = 5 on the right.
  return {std::max(0, x - frame.x), std::max(0, y - frame.y),
          std::max(0, frame.x + frame.width - x - width),
          std::max(0, frame.y + frame.height - y - height)};
}

}  // namespace

ScreenRoom screen_room(GtkWindow* window) {
  GdkRectangle area{};
  if (GdkMonitor* monitor = monitor_of(GTK_WIDGET(window))) {
    gdk_monitor_get_workarea(monitor, &area);
  }
  return {{{area.x, area.y}, {area.width, area.height}}, frame_insets(GTK_WIDGET(window))};
}

}  // namespace tavix::gtk
