#include "gtk/startup/application_identity.h"

#include <gtk/gtk.h>

namespace tavix::gtk {

void identify_application(const PackageInfo& package, const std::string& application_id) {
  // Once per process: GLib takes the application's name only once, and a test program builds
  // many clients.
  static const bool identified = [&] {
    g_set_prgname(application_id.c_str());
    g_set_application_name(package.name.c_str());
    return true;
  }();
  (void)identified;
}

}  // namespace tavix::gtk
