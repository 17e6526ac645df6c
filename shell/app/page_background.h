// The colour every page is drawn on: the theme's page background (`--bg-body` in
// frontend/client/assets/theme.css). A window shows it wherever its page has not painted yet,
// so that it opens on the page's own colour rather than a flash of the toolkit's window colour
// or an empty white.
#pragma once

#include <cstdint>

namespace tavix {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

inline constexpr Rgb kPageBackground{0xF4, 0xF6, 0xFB};

}  // namespace tavix
