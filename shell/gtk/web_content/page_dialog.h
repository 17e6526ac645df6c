// A page's alert, confirm and prompt as the application's own modal dialogs on the web view's
// window, titled with the application's name and labelled in the user's language.
#pragma once

#include <webkit2/webkit2.h>

namespace tavix::gtk {

// Connects the web view's script dialogs to the application's own. The page's script waits
// until the user answers; focus then returns to where it was in the page.
void show_page_dialogs_as_own(WebKitWebView* view);

// The handler show_page_dialogs_as_own connects to "script-dialog", for a caller that answers
// page dialogs itself to block.
gboolean show_page_dialog(WebKitWebView* view, WebKitScriptDialog* request, gpointer);

}  // namespace tavix::gtk
