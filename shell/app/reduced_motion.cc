#include "app/reduced_motion.h"

namespace tavix {

std::string_view reduced_motion_style_sheet() {
  // A user sheet's !important outweighs the page's own; one run of no length ends an endless
  // animation where its first run would end, at the look the element has without it.
  return R"CSS(@media (prefers-reduced-motion: reduce) {
  *, *::before, *::after {
    animation-delay: 0s !important;
    animation-duration: 0s !important;
    animation-iteration-count: 1 !important;
    transition-delay: 0s !important;
    transition-duration: 0s !important;
    scroll-behavior: auto !important;
  }
}
)CSS";
}

}  // namespace tavix
