/*
 * Hands GLib the application id as program name and the package's name for display.
 */
#include "gtk/startup/application_identity.h"

#include <gtk/gtk.h>

namespace tavix::gtk {

void identify_application(const PackageInfo& package, const std::string& application_id) {
  g_set_prgname(application_id.c_str());
  g_set_application_name(package.name.c_str());
}

}  // namespace tavix::gtk
