/*
 * Picks the windowing system's way and turns each window model request into GTK calls, leaving the
 * steps that differ to the virtual methods. Size limits are kept after they are stated, together
 * with the toolkit drawing they were worked out with. follow_allocation compares that drawing with
 * the present one and sends the kept request through carry_out again when they differ.
 */
#include "gtk/window/window_system.h"

#include "gtk/window/wayland_compositor.h"
#include "gtk/window/x11_window_manager.h"
// Xlib last: its macros (None, Status) would break the headers above.
#include <gdk/gdkx.h>

namespace tavix::gtk {

std::unique_ptr<WindowSystem> window_system_for(GtkWindow* window, GtkWidget* content) {
  if (GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)))) {
    return std::make_unique<X11WindowManager>(window, content);
  }
  return std::make_unique<WaylandCompositor>(window, content);
}

Size WindowSystem::content_size() const {
  return {gtk_widget_get_allocated_width(content_), gtk_widget_get_allocated_height(content_)};
}

// Zero until the window is mapped and its content has a real allocation: GTK reports 1 by 1 for a
// widget not yet allocated, which would count nearly the whole surface as drawing.
Size WindowSystem::toolkit_drawing() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!native || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return {};
  const Size own = content_size();
  if (own.width <= 1 || own.height <= 1) return {};
  return {gdk_window_get_width(native) - own.width, gdk_window_get_height(native) - own.height};
}

void WindowSystem::carry_out(const WindowRequest& request) {
  switch (request.kind) {
    case WindowRequest::Kind::kSizeLimits: {
      limits_ = request;
      // Kept so that follow_allocation can tell when the limits are out of date. With content 748
      // wide in a surface of 800, the drawing is 52 and a minimum of 600 is stated as 652.
      limits_drawing_ = toolkit_drawing();
      GdkGeometry limits{};
      unsigned mask = GDK_HINT_MIN_SIZE;
      limits.min_width = request.size.width + limits_drawing_.width;
      limits.min_height = request.size.height + limits_drawing_.height;
      if (request.maximum) {
        limits.max_width = request.maximum->width + limits_drawing_.width;
        limits.max_height = request.maximum->height + limits_drawing_.height;
        mask |= GDK_HINT_MAX_SIZE;
      }
      state_limits(limits, GdkWindowHints(mask));
      return;
    }
    case WindowRequest::Kind::kFrame:
      // The size the window is made at, and shown at.
      if (!gtk_widget_get_mapped(GTK_WIDGET(window_))) {
        gtk_window_set_default_size(window_, request.size.width, request.size.height);
      }
      ask_for_frame(request);
      return;
    case WindowRequest::Kind::kMaximize: gtk_window_maximize(window_); return;
    case WindowRequest::Kind::kUnmaximize: gtk_window_unmaximize(window_); return;
    case WindowRequest::Kind::kFullScreen: gtk_window_fullscreen(window_); return;
    case WindowRequest::Kind::kLeaveFullScreen: gtk_window_unfullscreen(window_); return;
  }
}

void WindowSystem::follow_allocation() {
  if (limits_ && toolkit_drawing() != limits_drawing_) carry_out(*limits_);
}

void WindowSystem::state_limits(GdkGeometry limits, GdkWindowHints mask) {
  gtk_window_set_geometry_hints(window_, nullptr, &limits, mask);
}

}  // namespace tavix::gtk
