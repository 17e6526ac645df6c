// A web view that paints every frame on the CPU (see gpu_compositing.h): no compositing layers
// in GL, and endless animations (a status dot pulsing for as long as the page is open) stepping
// at 10 frames a second, so that a page at rest leaves the processor at rest; finite ones (a
// view fading in) keep the display's rate.
#pragma once

#include <webkit2/webkit2.h>

namespace tavix::gtk {

// Applies both to a web view's settings and to the pages its content manager loads, after the
// endless animations script (app/shell_scripts.h). Endless animations keep the display's rate
// where the engine cannot give animations rates of their own.
void paint_on_the_cpu(WebKitSettings* settings, WebKitUserContentManager* manager);

}  // namespace tavix::gtk
