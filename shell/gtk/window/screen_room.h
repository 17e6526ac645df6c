// Where a GTK window is: the monitor that holds it and that monitor's work area, as the display
// reports them now.
#pragma once

#include <gtk/gtk.h>

#include "app/platform.h"

namespace tavix::gtk {

struct MonitorRoom {
  Rect work_area;
  Rect monitor;
};

// The monitor that holds the window (the primary one before the window is realized).
MonitorRoom monitor_room(GtkWindow* window);

}  // namespace tavix::gtk
