// The client as it runs: its identity on the desktop, the GTK platform and the application on
// the built-in pages. The program, the snapshot command and the start benchmark all build it
// here, so that none of them runs a client wired differently from the one users start.
#pragma once

#include <functional>
#include <memory>

#include "app/startup.h"
#include "core/result.h"
#include "gtk/platform/gtk_platform.h"

namespace tavix::gtk {

// Builds the client — identity, platform, application — and hands it to `body`, whose value is
// the exit status. An error opening the display comes back, as does any error of `body`.
using ClientBody = std::function<Result<int>(GtkPlatform& platform, Application& application)>;
Result<int> with_client(const ClientBody& body);

// The client as main() runs it: built, started (windows, start-up hook), then its event loop
// until the last window closes. `on_started` sees it between start and loop. A start-up error
// ends the process with the start-up message (fail_start_up).
int run_client(const std::function<void(GtkPlatform& platform)>& on_started = {});

}  // namespace tavix::gtk
