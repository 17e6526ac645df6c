// A window record's attributes applied to a GTK toplevel before it is shown. Its sizes, place
// and state are the window model's.
#pragma once

#include <gtk/gtk.h>

#include "core/config.h"

namespace tavix::gtk {

// Title, resizing, decorations, close button, keeping above, and the window manager's controls
// the record withholds: without maximizable the window manager offers no maximising (its
// button, its title-bar gesture), and without minimizable no minimising; a window manager that
// minimises the window all the same is overruled at once.
void apply_window_attributes(GtkWindow* window, const WindowConfig& config);

}  // namespace tavix::gtk
