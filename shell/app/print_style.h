// The shell's own print rules, added to every page with the other shell style sheets: paper
// holds what the page is about, not the console's frame around it. Screens are untouched.
#pragma once

#include <string_view>

namespace tavix {

// In print media: the console's side bar and top bar are left off and its view runs on over as
// many pages as it needs instead of scrolling inside the window's height; the landing page
// takes its narrow layout, a little smaller, its header scrolling away with the rest and
// without its links; what animates in is shown as it ends; backgrounds and colours print as on
// screen, since tags, figures and charts tell by colour.
std::string_view print_style_sheet();

}  // namespace tavix
