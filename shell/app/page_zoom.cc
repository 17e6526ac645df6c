/*
 * Steps a zoom level through the sorted list kZoomSteps, and turns fractional wheel deltas into
 * whole steps, carrying the remainder to the next call.
 */
#include "app/page_zoom.h"

#include <algorithm>
#include <cmath>

namespace tavix {

bool PageZoom::change(ZoomChange change) {
  int next = percent_;
  switch (change) {
    case ZoomChange::kActualSize: next = kActualSizePercent; break;
    case ZoomChange::kIn: {
      auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent_);
      if (above != kZoomSteps.end()) next = *above;
      break;
    }
    case ZoomChange::kOut: {
      auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent_);
      if (below != kZoomSteps.begin()) next = *std::prev(below);
      break;
    }
  }
  const bool changed = next != percent_;
  percent_ = next;
  return changed;
}

int WheelZoom::notches(double delta) {
  if (delta * pending_ < 0) pending_ = 0;
  pending_ += delta;
  // std::trunc rounds toward zero, so both directions keep their remainder: deltas of -0.75 and
  // -0.75 return 0, then -1, with -0.5 left.
  const double whole = std::trunc(pending_);
  pending_ -= whole;
  return static_cast<int>(whole);
}

}  // namespace tavix
