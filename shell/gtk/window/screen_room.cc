/*
 * Looks up the monitor for a window and returns its full area and work area as plain rectangles.
 */
#include "gtk/window/screen_room.h"

namespace tavix::gtk {
namespace {

GdkMonitor* monitor_of(GtkWidget* window) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkWindow* native = gtk_widget_get_window(window);
  GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native)
                               : gdk_display_get_primary_monitor(display);
  // Some displays name no primary monitor, so the first one stands in; with no monitors this is
  // still null.
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

Rect rect(const GdkRectangle& area) { return {{area.x, area.y}, {area.width, area.height}}; }

}  // namespace

MonitorRoom monitor_room(GtkWindow* window) {
  // Zeroed, so without a monitor both rectangles come back empty.
  GdkRectangle work_area{}, monitor{};
  if (GdkMonitor* found = monitor_of(GTK_WIDGET(window))) {
    gdk_monitor_get_workarea(found, &work_area);
    gdk_monitor_get_geometry(found, &monitor);
  }
  return {rect(work_area), rect(monitor)};
}

}  // namespace tavix::gtk
