// The window model's way on X11: what the window manager states in the window's properties
// (_NET_FRAME_EXTENTS, _NET_WM_STATE) read as it stands, which GDK may report only later, and
// frames and size limits asked of the window manager at once, past GTK, which holds its
// requests back while the window is being configured and repeats none.
#pragma once

#include <gtk/gtk.h>

#include "gtk/window/window_system.h"

namespace tavix::gtk {

// A timestamp the window manager accepts for raising and focusing over other applications.
guint32 activation_time(GtkWidget* window);

class X11WindowManager final : public WindowSystem {
 public:
  using WindowSystem::WindowSystem;

  bool places_itself() const override { return true; }
  // _NET_REQUEST_FRAME_EXTENTS, and a short wait for the answer.
  void ask_decorations() override;
  std::optional<Insets> decorations() const override;
  WindowState state() const override;
  Rect content() const override;

 private:
  void ask_for_frame(const WindowRequest& frame) override;
  void state_limits(GdkGeometry limits, GdkWindowHints mask) override;
  // The window manager draws the decorations, outside the window.
  Size toolkit_drawing() const override { return {}; }
};

}  // namespace tavix::gtk
