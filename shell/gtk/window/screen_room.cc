#include "gtk/window/screen_room.h"

#include "gtk/window/x11_window_manager.h"

namespace tavix::gtk {
namespace {

GdkMonitor* monitor_of(GtkWidget* window) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkWindow* native = gtk_widget_get_window(window);
  GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native)
                               : gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

}  // namespace

ScreenRoom screen_room(GtkWindow* window) {
  GdkRectangle area{};
  if (GdkMonitor* monitor = monitor_of(GTK_WIDGET(window))) {
    gdk_monitor_get_workarea(monitor, &area);
  }
  return {{{area.x, area.y}, {area.width, area.height}},
          frame_extents(GTK_WIDGET(window)).value_or(Insets{})};
}

}  // namespace tavix::gtk
