/*
 * Answers the window model's questions on Wayland from GTK's own widgets and window state, since
 * GTK may draw the title bar itself there. Sizes are exchanged through gtk_window_get_size and
 * gtk_window_resize, which use the same measure.
 */
#include "gtk/window/wayland_compositor.h"

namespace tavix::gtk {
namespace {

struct TitleBarSearch {
  GtkWidget* content;
  GtkWidget* found = nullptr;
};

// The window's children, its own title bar among them (GTK keeps that one internal).
void find_title_bar(GtkWidget* child, gpointer data) {
  auto* search = static_cast<TitleBarSearch*>(data);
  // A later visible child replaces an earlier one.
  if (child != search->content && gtk_widget_get_visible(child)) search->found = child;
}

}  // namespace

// No value means not known; an empty Insets means GTK decorates the window but shows no title bar.
std::optional<Insets> WaylandCompositor::decorations() const {
  GtkWidget* toplevel = GTK_WIDGET(window());
  if (!gtk_style_context_has_class(gtk_widget_get_style_context(toplevel), "csd")) {
    return std::nullopt;
  }
  TitleBarSearch search{gtk_bin_get_child(GTK_BIN(toplevel))};
  gtk_container_forall(GTK_CONTAINER(toplevel), find_title_bar, &search);
  if (!search.found) return Insets{};
  // The shadow margins lie outside the window's frame as the compositor places it.
  const int height = gtk_widget_get_allocated_height(search.found);
  // A widget not yet laid out reports a height of 1, which must not pass for a real title bar. A
  // laid-out height of 37 gives {0, 37, 0, 0}.
  if (!gtk_widget_get_mapped(search.found) || height <= 1) return std::nullopt;
  return Insets{0, height, 0, 0};
}

WindowState WaylandCompositor::state() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window()));
  const GdkWindowState now = native ? gdk_window_get_state(native) : GdkWindowState(0);
  return {.maximized = (now & GDK_WINDOW_STATE_MAXIMIZED) != 0,
          .full_screen = (now & GDK_WINDOW_STATE_FULLSCREEN) != 0};
}

Rect WaylandCompositor::content() const {
  Rect area;
  gtk_window_get_size(window(), &area.size.width, &area.size.height);
  return area;
}

void WaylandCompositor::ask_for_frame(const WindowRequest& frame) {
  // Only the size is used: Wayland gives a client no way to position its toplevel.
  gtk_window_resize(window(), frame.size.width, frame.size.height);
}

}  // namespace tavix::gtk
