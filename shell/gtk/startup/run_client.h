// The client as main() runs it.
#pragma once

#include <functional>

#include "gtk/startup/client.h"

namespace tavix::gtk {

// The one client of the user's session: when another runs, that one is asked to present its
// window and this returns 0 at once. Otherwise builds and starts the client (Client::create
// with `options`), then turns its event loop until the last window closes. `on_started` sees it
// between start and loop. An error building or starting it ends the process with the start-up
// message (fail_start_up).
int run_client(ClientOptions options = {},
               const std::function<void(Client& client)>& on_started = {});

}  // namespace tavix::gtk
