// Where a window goes: the content-size rectangle centred on its display, and a frame kept to
// the part of the screen a window may take, so that a small screen never hides the title bar or
// an edge of the page.
#pragma once

#include "app/platform.h"

namespace tavix {

// The outer top-left corner that centres `content` on `display`, each half by integer division.
Point centred_origin(const Rect& display, Size content);

// What the window manager draws around a window's own area: the title bar and the borders.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// The room a window has: the work area of its screen (the screen less its panels) and the
// window manager's frame around the window.
struct ScreenRoom {
  Rect work_area;
  Insets frame;
  friend bool operator==(const ScreenRoom&, const ScreenRoom&) = default;
};

// The largest window size whose frame the work area holds, never less than 1×1.
Size room_for(const ScreenRoom& room);

// `frame` (an outer top-left corner with a window size) made to fit `room`: each side no
// larger than room_for(), then moved the least so that the whole frame lies inside the work
// area. A frame that already fits is returned unchanged.
Rect fit_frame(Rect frame, const ScreenRoom& room);

}  // namespace tavix
