#include "gtk/window/x11_window_manager.h"

#include <gdk/gdkx.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace tavix::gtk {
namespace {

// Window managers answer at once; one that never does is not waited on longer at start.
constexpr auto kDecorationsWait = std::chrono::milliseconds(250);

GdkWindow* x11_window(GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  return native && GDK_IS_X11_WINDOW(native) ? native : nullptr;
}

}  // namespace

guint32 activation_time(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (native && GDK_IS_X11_WINDOW(native)) return gdk_x11_get_server_time(native);
  return GDK_CURRENT_TIME;
}

void X11WindowManager::ask_decorations() {
  GdkWindow* native = x11_window(window());
  if (!native) return;
  Display* display = GDK_WINDOW_XDISPLAY(native);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(native);
  event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  event.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  const auto until = std::chrono::steady_clock::now() + kDecorationsWait;
  while (!decorations() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::optional<Insets> X11WindowManager::decorations() const {
  GdkWindow* native = x11_window(window());
  if (!native) return std::nullopt;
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

WindowState X11WindowManager::state() const {
  GdkWindow* native = x11_window(window());
  if (!native) return {};
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(native, gdk_atom_intern_static_string("_NET_WM_STATE"),
                        gdk_atom_intern_static_string("ATOM"), 0, 64, FALSE, &type, &format,
                        &length, &data)) {
    return {};
  }
  // Atoms come back as GdkAtoms.
  const auto* states = reinterpret_cast<const GdkAtom*>(data);
  const size_t count = static_cast<size_t>(length) / sizeof(GdkAtom);
  bool vertically = false, horizontally = false;
  WindowState now;
  for (size_t i = 0; i < count; ++i) {
    vertically |= states[i] == gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT");
    horizontally |= states[i] == gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_HORZ");
    now.full_screen |= states[i] == gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN");
  }
  g_free(data);
  now.maximized = vertically && horizontally;
  return now;
}

Rect X11WindowManager::content() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window()));
  if (!native) return {};
  Rect area{{}, {gdk_window_get_width(native), gdk_window_get_height(native)}};
  gdk_window_get_origin(native, &area.origin.x, &area.origin.y);
  return area;
}

void X11WindowManager::ask_for_frame(const WindowRequest& frame) {
  // GTK's own record first, so that what it asks later is the same; then the window manager
  // at once, as GTK repeats no size it asked for, even one the window manager overruled since.
  if (frame.origin) gtk_window_move(window(), frame.origin->x, frame.origin->y);
  gtk_window_resize(window(), frame.size.width, frame.size.height);
  GdkWindow* native = x11_window(window());
  if (!native || !gtk_widget_get_mapped(GTK_WIDGET(window()))) return;
  if (frame.origin) {
    gdk_window_move_resize(native, frame.origin->x, frame.origin->y, frame.size.width,
                           frame.size.height);
  } else {
    gdk_window_resize(native, frame.size.width, frame.size.height);
  }
}

void X11WindowManager::state_limits(GdkGeometry limits, GdkWindowHints mask) {
  WindowSystem::state_limits(limits, mask);
  // Stated at once too, ahead of the request that relies on them. The whole of the hints is
  // replaced: the gravity GTK states goes with them.
  if (GdkWindow* native = x11_window(window())) {
    limits.win_gravity = gtk_window_get_gravity(window());
    gdk_window_set_geometry_hints(native, &limits, GdkWindowHints(mask | GDK_HINT_WIN_GRAVITY));
  }
}

}  // namespace tavix::gtk
