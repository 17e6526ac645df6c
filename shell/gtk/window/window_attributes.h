// A window record's attributes applied to a GTK toplevel before it is shown.
#pragma once

#include <gtk/gtk.h>

#include "app/window_placement.h"
#include "core/config.h"

namespace tavix::gtk {

// Title, resizing, decorations, close button, keeping above, a fixed position, starting
// maximised or full screen, and the window manager's controls the record withholds: without
// maximizable the window manager offers no maximising (its button, its title-bar gesture), and
// without minimizable no minimising.
void apply_window_attributes(GtkWindow* window, const WindowConfig& config);

// The record's sizes are the page's: the window adds `chrome_height`, what it holds above the
// web view, to each of them. The default size, and the limits as apply_size_limits() sets them.
void apply_content_sizes(GtkWindow* window, const WindowConfig& config, int chrome_height,
                         const ScreenRoom& room);

// The limits whose pairs are complete, the minimum lowered to what `room` holds: a screen
// smaller than the minimum still shows the whole window, maximised or not.
void apply_size_limits(GtkWindow* window, const WindowConfig& config, int chrome_height,
                       const ScreenRoom& room);

}  // namespace tavix::gtk
