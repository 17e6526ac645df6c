// The TAVIX desktop client: one window on the built-in pages, until it closes or the user quits.
#include <iostream>
#include <utility>

#include "app/startup.h"
#include "gtk/application_identity.h"
#include "gtk/gtk_platform.h"

int main() {
  using namespace tavix;
  Config config = make_config();
  gtk::identify_application(config.package, config.packaging.bundle_identifier);
  Result<std::unique_ptr<gtk::GtkPlatform>> platform = gtk::GtkPlatform::create();
  if (!platform) fail_start_up(platform.error(), std::cerr);

  Application application(*platform.value(), std::move(config), builtin_assets(), std::cerr);
  if (Status started = application.start(); !started) fail_start_up(started.error(), std::cerr);
  application.run();
  return 0;
}
