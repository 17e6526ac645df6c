// Quit and close stay within the user's reach whatever modal dialog a page has opened (print,
// a file choice), even one the page opens again each time it is dismissed. While such a dialog
// holds the input, the quit and close keys and a window's close button still reach the
// application: the page's dialogs are dismissed, and the window closes (or the application quits) once
// the dialogs' own loops have returned. Main thread only.
#pragma once

namespace tavix::gtk {

class GtkPlatform;

// From now until forget_dialog_escape(platform), for the windows of `platform`.
void install_dialog_escape(GtkPlatform& platform);
void forget_dialog_escape(GtkPlatform& platform);

}  // namespace tavix::gtk
