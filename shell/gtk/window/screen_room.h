// The room a GTK window has on its screen, as the display and the window manager report it now.
#pragma once

#include <gtk/gtk.h>

#include "app/window_placement.h"

namespace tavix::gtk {

// The work area of the monitor that holds the window (the primary one before the window is
// realized) and the frame the window manager draws around it (none before it has said so).
ScreenRoom screen_room(GtkWindow* window);

}  // namespace tavix::gtk
