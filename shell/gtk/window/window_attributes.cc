#include "gtk/window/window_attributes.h"

#include "gtk/window/x11_window_manager.h"

namespace tavix::gtk {
namespace {

// GDK_FUNC_ALL with other bits set means every function but those.
GdkWMFunction withheld_functions(const WindowConfig& config) {
  unsigned withheld = 0;
  if (!config.maximizable) withheld |= GDK_FUNC_MAXIMIZE;
  if (!config.minimizable) withheld |= GDK_FUNC_MINIMIZE;
  if (!config.closable) withheld |= GDK_FUNC_CLOSE;
  return GdkWMFunction(withheld ? GDK_FUNC_ALL | withheld : 0);
}

// GTK sets the functions itself as it realizes the window (from its close button alone), so
// they are set again right after.
void on_realized(GtkWidget* window, gpointer functions) {
  gdk_window_set_functions(gtk_widget_get_window(window),
                           GdkWMFunction(GPOINTER_TO_UINT(functions)));
}

}  // namespace

void apply_window_attributes(GtkWindow* window, const WindowConfig& config) {
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  if (GdkWMFunction functions = withheld_functions(config)) {
    g_signal_connect_after(window, "realize", G_CALLBACK(on_realized),
                           GUINT_TO_POINTER(static_cast<unsigned>(functions)));
  }
  if (std::optional<Point> position = config.position()) {
    gtk_window_move(window, position->x, position->y);
  }
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
}

void apply_content_sizes(GtkWindow* window, const WindowConfig& config, int chrome_height,
                         const ScreenRoom& room) {
  gtk_window_set_default_size(window, config.width, config.height + chrome_height);
  apply_size_limits(window, config, chrome_height, room);
}

void apply_size_limits(GtkWindow* window, const WindowConfig& config, int chrome_height,
                       const ScreenRoom& room) {
  GdkGeometry hints{};
  unsigned mask = 0;
  if (std::optional<Size> min = config.min_size()) {
    const Size fitted = fit_minimum({min->width, min->height + chrome_height}, room);
    hints.min_width = fitted.width;
    hints.min_height = fitted.height;
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (std::optional<Size> max = config.max_size()) {
    hints.max_width = max->width;
    hints.max_height = max->height + chrome_height;
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (!mask) return;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GdkWindowHints(mask));
  state_size_limits(GTK_WIDGET(window), hints, GdkWindowHints(mask));
}

}  // namespace tavix::gtk
