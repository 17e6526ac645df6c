#include "gtk/window/window_background.h"

#include <string>

#include "app/page_background.h"
#include "gtk/gobject_ptr.h"
// Xlib last: its macros would break the headers above.
#include <gdk/gdkx.h>

namespace tavix::gtk {
namespace {

GdkRGBA page_background() {
  const Rgb colour = kPageBackground;
  return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, 1.0};
}

void add_style(GtkWidget* widget, const char* css) {
  GObjectPtr<GtkCssProvider> provider(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

std::string css_colour(const GdkRGBA& colour) {
  GCharPtr text(gdk_rgba_to_string(&colour));
  return text.get();
}

// On X11 the window is the window's own area (the window manager draws the decorations), and
// GTK leaves the X window the theme's colour as its background, which the server shows from
// mapping until GTK's first frame.
void on_realize(GtkWidget* toplevel, gpointer) {
  if (!GDK_IS_X11_WINDOW(gtk_widget_get_window(toplevel))) return;
  const GdkRGBA background = page_background();
  add_style(toplevel, ("window { background-color: " + css_colour(background) + "; }").c_str());
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(gtk_widget_get_window(toplevel), &background);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

void use_page_background(GtkWidget* toplevel, GtkWidget* content, WebKitWebView* view) {
  const GdkRGBA background = page_background();
  webkit_web_view_set_background_color(view, &background);
  add_style(content, ("box { background-color: " + css_colour(background) + "; }").c_str());
  g_signal_connect_after(toplevel, "realize", G_CALLBACK(on_realize), nullptr);
}

void keep_toolkit_background(GtkWidget* menu_bar) {
  add_style(menu_bar, "menubar { background-color: @theme_bg_color; }");
}

}  // namespace tavix::gtk
