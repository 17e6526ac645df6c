#include "gtk/window/x11_window_manager.h"

#include <gdk/gdkx.h>

#include <initializer_list>

namespace tavix::gtk {

guint32 activation_time(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (native && GDK_IS_X11_WINDOW(native)) return gdk_x11_get_server_time(native);
  return GDK_CURRENT_TIME;
}

bool enlarged_by_window_manager(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (!native || !GDK_IS_X11_WINDOW(native)) return false;
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(native, gdk_atom_intern_static_string("_NET_WM_STATE"),
                        gdk_atom_intern_static_string("ATOM"), 0, 64, FALSE, &type, &format,
                        &length, &data)) {
    return false;
  }
  // Atoms come back as GdkAtoms.
  const auto* states = reinterpret_cast<const GdkAtom*>(data);
  const size_t count = static_cast<size_t>(length) / sizeof(GdkAtom);
  bool enlarged = false;
  for (size_t i = 0; i < count; ++i) {
    for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                             "_NET_WM_STATE_FULLSCREEN"}) {
      if (states[i] == gdk_atom_intern_static_string(name)) enlarged = true;
    }
  }
  g_free(data);
  return enlarged;
}

void request_frame(GtkWidget* window, Rect frame) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (!native || !GDK_IS_X11_WINDOW(native)) return;
  gdk_window_move_resize(native, frame.origin.x, frame.origin.y, frame.size.width,
                         frame.size.height);
}

void state_size_limits(GtkWidget* window, GdkGeometry limits, GdkWindowHints mask) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (!native || !GDK_IS_X11_WINDOW(native)) return;
  // The whole of the hints is replaced: the gravity GTK states goes with them.
  limits.win_gravity = gtk_window_get_gravity(GTK_WINDOW(window));
  gdk_window_set_geometry_hints(native, &limits, GdkWindowHints(mask | GDK_HINT_WIN_GRAVITY));
}

std::optional<Insets> frame_extents(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (!native || !GDK_IS_X11_WINDOW(native)) return std::nullopt;
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(native, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                        gdk_atom_intern_static_string("CARDINAL"), 0, 4 * 4, FALSE, &type, &format,
                        &length, &data)) {
    return std::nullopt;
  }
  // Cardinals come back as longs: left, right, top, bottom, in the display's pixels.
  std::optional<Insets> extents;
  if (format == 32 && static_cast<size_t>(length) >= 4 * sizeof(long)) {
    const auto* sides = reinterpret_cast<const long*>(data);
    const int scale = gdk_window_get_scale_factor(native);
    extents = Insets{static_cast<int>(sides[0] / scale), static_cast<int>(sides[2] / scale),
                     static_cast<int>(sides[1] / scale), static_cast<int>(sides[3] / scale)};
  }
  g_free(data);
  return extents;
}

}  // namespace tavix::gtk
