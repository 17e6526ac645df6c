// Reduced motion for every page: when the desktop asks for less animation (the engine then
// matches `prefers-reduced-motion: reduce`), a user style sheet, outside the page's policy,
// ends every animation and transition at once. An endless one (a pulsing dot, a spinner) comes
// to rest in its unanimated look; a finite one shows its end. Without the setting the sheet
// changes nothing, and it follows the setting while the pages are open.
#pragma once

#include <string_view>

namespace tavix {

std::string_view reduced_motion_style_sheet();

}  // namespace tavix
