// The engine collects a page's garbage when its scripts have allocated enough. A page that mostly
// changes its document (the console switching views) allocates little in script, but every
// change leaves engine objects for the collector (styles, animations, the events and lists that
// held them), far heavier than their script side: the collector never ran, and the page's
// process grew by megabytes with each hundred switches, for good. The shell adds this script to
// every page so that the collector keeps pace with use. Shared by every WebKit-based backend.
#pragma once

#include <string_view>

namespace tavix {

// A few seconds after the user clicks or types, and at most once in those seconds, the page
// allocates one large buffer that is never written and dropped at once: it weighs in the
// collector's pace and costs neither memory nor time. A page at rest runs nothing.
std::string_view collector_pacing_script();

}  // namespace tavix
