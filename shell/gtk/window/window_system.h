// How a GTK window and the window manager talk, one way per windowing system: what the window
// manager tells of the window (its decorations, its state, its frame) and how the window
// model's requests are carried out. Decides nothing: the model does.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "app/window_model.h"

namespace tavix::gtk {

class WindowSystem {
 public:
  // `content` is the widget that holds the window's own area.
  WindowSystem(GtkWindow* window, GtkWidget* content) : window_(window), content_(content) {}
  virtual ~WindowSystem() = default;
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // Whether the window asks for its own place (X11), or the compositor places it (Wayland).
  virtual bool places_itself() const = 0;
  // Before the window is first shown: has the window manager state its decorations, if it can.
  virtual void ask_decorations() {}
  // What is drawn around the window's own area, as far as it is known now.
  virtual std::optional<Insets> decorations() const = 0;
  virtual WindowState state() const = 0;
  // The window's own area now, in the screen's coordinates where they are known.
  virtual Rect content() const = 0;

  void carry_out(const WindowRequest& request);
  // The toolkit takes its own drawing around the window's own area (shadows, a title bar it
  // draws itself) off the size limits it is given: as that changes, they are stated again.
  void follow_allocation();

 protected:
  virtual void ask_for_frame(const WindowRequest& frame) = 0;
  virtual void state_limits(GdkGeometry limits, GdkWindowHints mask);
  // The window's surface less its own area.
  virtual Size toolkit_drawing() const;
  GtkWindow* window() const { return window_; }
  Size content_size() const;

 private:

  GtkWindow* window_;
  GtkWidget* content_;
  std::optional<WindowRequest> limits_;
  Size limits_drawing_;
};

// The way for the display `window` is on.
std::unique_ptr<WindowSystem> window_system_for(GtkWindow* window, GtkWidget* content);

}  // namespace tavix::gtk
