// What an X11 window manager knows of a window and GDK may not have reported yet, and what is
// asked of it past GTK. Elsewhere (Wayland) each answers as if nothing were known, and asks
// nothing.
#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "app/window_placement.h"

namespace tavix::gtk {

// A timestamp the window manager accepts for raising and focusing over other applications.
guint32 activation_time(GtkWidget* window);

// Whether the window manager already holds the window maximised or full screen. On X11 GDK may
// learn that only after the configure event that gave the window its new size.
bool enlarged_by_window_manager(GtkWidget* window);

// Asks the window manager at once for the outer position and window size of `frame`, past GTK,
// which holds its requests back while the window is being configured and repeats none. The
// size limits it relies on are to have been stated already, as state_size_limits() does when
// they change.
void request_frame(GtkWidget* window, Rect frame);

// States the window's size limits to the window manager at once, ahead of a request that relies
// on them; GTK states the same limits again at its next layout.
void state_size_limits(GtkWidget* window, GdkGeometry limits, GdkWindowHints mask);

// The frame the window manager says it draws around the window now (_NET_FRAME_EXTENTS), in
// GDK's pixels; nothing before it has said so. Unlike the frame's own geometry it never lags
// behind the window's size.
std::optional<Insets> frame_extents(GtkWidget* window);

}  // namespace tavix::gtk
