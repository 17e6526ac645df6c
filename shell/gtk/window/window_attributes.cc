#include "gtk/window/window_attributes.h"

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

gboolean on_minimized(GtkWidget* window, GdkEventWindowState* event, gpointer) {
  if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
    gtk_window_deiconify(GTK_WINDOW(window));
  }
  return FALSE;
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
  if (!config.minimizable) {
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_minimized), nullptr);
  }
}

}  // namespace tavix::gtk
