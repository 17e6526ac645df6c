/*
 * Builds the platform and the application as locals of with_client and lends them to a body, which
 * for run_client starts the application and turns its loop.
 */
#include "gtk/startup/run_client.h"

#include <iostream>

#include "core/memory_reuse.h"
#include "gtk/startup/application_identity.h"

namespace tavix::gtk {

Result<int> with_client(const ClientBody& body) {
  reuse_freed_memory();
  Config config = make_config();
  identify_application(config.package, config.packaging.bundle_identifier);
  Result<std::unique_ptr<GtkPlatform>> platform = GtkPlatform::create();
  if (!platform) return platform.error();
  // Declared after platform, so it is destroyed first; neither outlives the call to body.
  Application application(*platform.value(), std::move(config), builtin_assets(), std::cerr);
  return body(*platform.value(), application);
}

int run_client(const std::function<void(GtkPlatform& platform)>& on_started) {
  Result<int> status = with_client([&](GtkPlatform& platform, Application& application) {
    if (Status started = application.start(); !started) return Result<int>(started.error());
    if (on_started) on_started(platform);
    application.run();
    return Result<int>(0);
  });
  // This call ends the process, so value() below is reached only with a status.
  if (!status) fail_start_up(status.error(), std::cerr);
  return status.value();
}

}  // namespace tavix::gtk
