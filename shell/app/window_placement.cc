#include "app/window_placement.h"

namespace tavix {

Point centred_origin(const Rect& display, Size content) {
  return {display.origin.x + (display.size.width - content.width) / 2,
          display.origin.y + (display.size.height - content.height) / 2};
}

}  // namespace tavix
