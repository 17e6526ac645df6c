// The shell's own script, added by the web view to every page at document start, outside the
// page's policy. It hands links that leave the application to the shell and carries the
// message channel the page bridge listens on. Shared by every WebKit-based backend.
#pragma once

#include <string_view>

#include "app/page_protocol.h"

namespace tavix {

// A click in the body on a link (or inside one) whose resolved address starts with one of the
// outside prefixes ("http://", "https://", "mailto:", "tel:") and that opens a new window
// (target "_blank", or no target and a head `base` with target "_blank"; in any case, as
// browsers read target keywords) cancels the page's navigation and asks the shell to open the
// address. Every other link is left to the page.
std::string_view shell_page_script();

}  // namespace tavix
