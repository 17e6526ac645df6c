#include "app/window_placement.h"

#include <algorithm>

namespace tavix {
namespace {

// The corner on one axis that keeps a span of `outer` inside [start, start + length): the
// least move, and the start edge (the title bar's) first when nothing fits.
int keep_inside(int corner, int outer, int start, int length) {
  return std::max(start, std::min(corner, start + length - outer));
}

}  // namespace

Point centred_origin(const Rect& display, Size content) {
  return {display.origin.x + (display.size.width - content.width) / 2,
          display.origin.y + (display.size.height - content.height) / 2};
}

Size room_for(const ScreenRoom& room) {
  const Insets& f = room.frame;
  return {std::max(1, room.work_area.size.width - f.left - f.right),
          std::max(1, room.work_area.size.height - f.top - f.bottom)};
}

Rect fit_frame(Rect frame, const ScreenRoom& room) {
  const Size largest = room_for(room);
  const Insets& f = room.frame;
  const Size size{std::min(frame.size.width, largest.width),
                  std::min(frame.size.height, largest.height)};
  const Rect& work = room.work_area;
  return {{keep_inside(frame.origin.x, size.width + f.left + f.right, work.origin.x,
                       work.size.width),
           keep_inside(frame.origin.y, size.height + f.top + f.bottom, work.origin.y,
                       work.size.height)},
          size};
}

}  // namespace tavix
