// A further window of the main window's kind for looking at pages at a chosen size, for the
// tools and tests that render pages.
#pragma once

#include <string>

#include "app/platform.h"
#include "core/result.h"
#include "gtk/startup/client.h"

namespace tavix::gtk {

// `size` of content at the screen's top-left, free of the main window's minimum size, on
// "about:blank", given the client's web content.
Result<AppWindow*> open_sized_window(Client& client, const std::string& label, Size size);

}  // namespace tavix::gtk
