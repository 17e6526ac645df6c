// Where a new window goes: the content-size rectangle centred on its display.
#pragma once

#include "app/platform.h"

namespace tavix {

// The outer top-left corner that centres `content` on `display`, each half by integer division.
Point centred_origin(const Rect& display, Size content);

}  // namespace tavix
