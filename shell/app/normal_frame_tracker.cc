#include "app/normal_frame_tracker.h"

#include <utility>

namespace tavix {

void NormalFrameTracker::move_requested(Point origin) { requested_origin_ = origin; }

bool NormalFrameTracker::zoom_requested(Rect current) {
  if (state_.full_screen) return false;
  current.origin = requested_origin_.value_or(current.origin);
  normal_ = current;
  zooming_ = true;
  awaiting_maximized_ = false;
  entering_full_screen_ = false;
  return true;
}

void NormalFrameTracker::unzoom_requested() {
  zooming_ = false;
  awaiting_maximized_ = false;
  entering_full_screen_ = false;
}

void NormalFrameTracker::full_screen_requested() {
  if (state_.full_screen) return;
  maximized_before_full_screen_ = state_.maximized || zooming_;
  entering_full_screen_ = true;
}

bool NormalFrameTracker::records_configured_frames() const {
  return !zooming_ && !awaiting_maximized_ && !entering_full_screen_ && !state_.maximized &&
         !state_.full_screen;
}

void NormalFrameTracker::configured(Rect frame, bool enlarged) {
  requested_origin_.reset();
  if (records_configured_frames() && !enlarged) normal_ = frame;
}

std::optional<Rect> NormalFrameTracker::state_changed(FrameState now) {
  const FrameState was = std::exchange(state_, now);
  if (now.full_screen) {
    // Some window managers drop the maximised state for full screen: nothing to restore.
    if (!was.full_screen && !entering_full_screen_) {
      maximized_before_full_screen_ = was.maximized || zooming_;
    }
    entering_full_screen_ = false;
    return std::nullopt;
  }
  // On the way to full screen: what the window passes through is no un-maximising.
  if (entering_full_screen_) return std::nullopt;
  if (was.full_screen) {
    zooming_ = false;
    awaiting_maximized_ = maximized_before_full_screen_ && !now.maximized;
    // A window that was normal goes back to its frame, whatever frames it passes through.
    if (maximized_before_full_screen_ || now.maximized) return std::nullopt;
    return normal_;
  }
  awaiting_maximized_ = false;
  if (now.maximized == was.maximized) return std::nullopt;
  if (now.maximized) {
    zooming_ = false;
    return std::nullopt;
  }
  return normal_;
}

}  // namespace tavix
