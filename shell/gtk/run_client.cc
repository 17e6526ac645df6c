/*
 * Sets up the platform and application, lends them to a body of code, and takes them down when it
 * returns. run_client() is the ordinary run on top of that.
 */
#include "gtk/run_client.h"

#include <iostream>

#include "core/memory_reuse.h"
#include "gtk/application_identity.h"
#include "gtk/engine_processes.h"
#include "gtk/quit_signals.h"

namespace tavix::gtk {

// `body` may use both references only during the call. The application is declared last and so
// destroyed first, while its platform still exists.
Result<int> with_client(const ClientBody& body) {
  reuse_freed_memory();
  Config config = make_config();
  identify_application(config.package, config.packaging.bundle_identifier);
  Result<std::unique_ptr<GtkPlatform>> platform = GtkPlatform::create();
  if (!platform) return platform.error();
  Application application(*platform.value(), std::move(config), builtin_assets(), std::cerr);
  return body(*platform.value(), application);
}

int run_client(const std::function<void(GtkPlatform& platform)>& on_started) {
  Result<int> status = with_client([&](GtkPlatform& platform, Application& application) {
    if (Status started = application.start(); !started) return Result<int>(started.error());
    if (on_started) on_started(platform);
    // Lives until the lambda returns, so it covers the whole main loop.
    const QuitSignals quit_signals(platform);
    application.run();
    end_engine_processes();
    return Result<int>(0);
  });
  // By now the application and platform are destroyed. value() below needs a success, so this call
  // must not return.
  if (!status) fail_start_up(status.error(), std::cerr);
  return status.value();
}

// Copies the first configured window, so the configuration must have one. `label` should be
// unused, because the result is looked up by it.
Result<AppWindow*> open_sized_window(GtkPlatform& platform, const Config& config,
                                     const std::string& label, Size size,
                                     const WebContent& content) {
  WindowConfig record = config.windows.front();
  record.label = label;
  record.width = size.width;
  record.height = size.height;
  record.min_width.reset();
  record.min_height.reset();
  record.x = 0;
  record.y = 0;
  Result<PlatformWindow*> created = platform.create_window(record, content, "about:blank");
  if (!created) return created.error();
  return platform.window(label);
}

}  // namespace tavix::gtk
