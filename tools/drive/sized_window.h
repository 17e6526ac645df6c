// A further window of the main window's kind for looking at pages at a chosen size, for the
// tools and tests that render pages.
#pragma once

#include <string>

#include "app/platform.h"
#include "core/config.h"
#include "core/result.h"
#include "gtk/platform/gtk_platform.h"

namespace tavix::gtk {

// `size` of content at the screen's top-left, free of the main window's minimum size, on
// "about:blank".
Result<AppWindow*> open_sized_window(GtkPlatform& platform, const Config& config,
                                     const std::string& label, Size size,
                                     const WebContent& content);

}  // namespace tavix::gtk
