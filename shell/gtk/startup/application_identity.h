// Who the client is to the desktop. The application id becomes the program name, and with it
// the Wayland app id and the X window class (GtkPlatform keeps the class as the name is), so
// that the desktop matches every window to the desktop entry of that name and shows its icon.
// The client stays a plain process: no application object and no D-Bus name, so each start is
// a fresh, independent one.
#pragma once

#include <string>

#include "core/config.h"

namespace tavix::gtk {

// Call before GTK opens the display.
void identify_application(const PackageInfo& package, const std::string& application_id);

}  // namespace tavix::gtk
