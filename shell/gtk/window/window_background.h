// A window in the pages' background colour from its first frame. The X server fills a newly
// mapped window with the window's own background until GTK draws it, GTK draws the toolkit's
// grey, and the web view paints white until its page has painted: all three take the page's
// colour instead, in the window's own area only. Where GTK draws the decorations itself
// (Wayland), the title bar and the shadow margins around it keep the toolkit's drawing. The
// menu bar keeps the toolkit's colour.
#pragma once

#include <webkit2/webkit2.h>

namespace tavix::gtk {

// Call before the window is realised. `content` holds the window's own area.
void use_page_background(GtkWidget* toplevel, GtkWidget* content, WebKitWebView* view);

// The menu bar draws no background of its own in the usual themes, and would show the page's
// colour through: it draws the toolkit's window colour itself.
void keep_toolkit_background(GtkWidget* menu_bar);

}  // namespace tavix::gtk
