// Printing what a window's web view shows, through the desktop's print dialog; the page's own
// print rules and the shell's lay it out on paper. Main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <ostream>

namespace tavix::gtk {

// Opens the print dialog, modal to `parent`, for the page `view` shows, in portrait; once the
// user has chosen, the engine prints on. A failure to print is written to `log`.
void print_page(WebKitWebView* view, GtkWindow* parent, std::ostream& log);

// Keeps `item` greyed out while `view` is loading a page, which is not yet there to print.
void grey_out_while_loading(GtkWidget* item, WebKitWebView* view);

}  // namespace tavix::gtk
