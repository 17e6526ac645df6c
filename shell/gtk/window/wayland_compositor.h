// The window model's way on Wayland: the compositor places the window and says nothing of its
// panels, so frames are asked for by size only and the room is the monitor (GDK's work area is
// its geometry there). The decorations are GTK's own title bar where GTK draws them (client-side,
// with shadow margins around them), else the compositor's, which no protocol states: they stay
// assumed.
#pragma once

#include "gtk/window/window_system.h"

namespace tavix::gtk {

class WaylandCompositor final : public WindowSystem {
 public:
  using WindowSystem::WindowSystem;

  bool places_itself() const override { return false; }
  std::optional<Insets> decorations() const override;
  WindowState state() const override;
  // The size GTK gave the window's own area, its own decorations left out.
  Rect content() const override;

 private:
  void ask_for_frame(const WindowRequest& frame) override;
};

}  // namespace tavix::gtk
