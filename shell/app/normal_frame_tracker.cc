#include "app/normal_frame_tracker.h"

#include <algorithm>
#include <utility>

namespace tavix {
namespace {

// Enough for the maximised and the full-screen size of more than one screen.
constexpr std::size_t kEnlargedSizesKept = 4;
// A window manager that keeps enlarging the window after that is let be.
constexpr int kRestoreAttempts = 5;

}  // namespace

void NormalFrameTracker::move_requested(Point origin) {
  requested_origin_ = origin;
  stop_restoring();
}

void NormalFrameTracker::stop_restoring() {
  restoring_.reset();
  restore_attempts_left_ = 0;
}

bool NormalFrameTracker::maximize_requested(Rect current) {
  if (state_.full_screen) return false;
  // While the window is still on its way back to its normal frame, that frame is the current one.
  normal_ = restoring_.value_or(Rect{requested_origin_.value_or(current.origin), current.size});
  stop_restoring();
  maximizing_ = true;
  awaiting_maximized_ = false;
  entering_full_screen_ = false;
  return true;
}

void NormalFrameTracker::unmaximize_requested() {
  stop_restoring();
  maximizing_ = false;
  awaiting_maximized_ = false;
  entering_full_screen_ = false;
}

void NormalFrameTracker::full_screen_requested() {
  if (state_.full_screen) return;
  stop_restoring();
  maximized_before_full_screen_ = state_.maximized || maximizing_;
  entering_full_screen_ = true;
}

bool NormalFrameTracker::enlarging() const {
  return state_.maximized || state_.full_screen || entering_full_screen_ || awaiting_maximized_;
}

bool NormalFrameTracker::records_configured_frames() const { return !maximizing_ && !enlarging(); }

bool NormalFrameTracker::was_enlarged_to(Size size) const {
  return std::find(enlarged_sizes_.begin(), enlarged_sizes_.end(), size) != enlarged_sizes_.end();
}

std::optional<Rect> NormalFrameTracker::configured(Rect frame, bool enlarged) {
  requested_origin_.reset();
  if ((enlarged || enlarging()) && !was_enlarged_to(frame.size)) {
    if (enlarged_sizes_.size() == kEnlargedSizesKept) {
      enlarged_sizes_.erase(enlarged_sizes_.begin());
    }
    enlarged_sizes_.push_back(frame.size);
  }
  if (restoring_ && !enlarged && frame.size != restoring_->size && was_enlarged_to(frame.size) &&
      restore_attempts_left_ > 0) {
    // Some window managers apply an enlarged frame of their own after the one asked for.
    --restore_attempts_left_;
    return restoring_;
  }
  // Any other frame is the user's own, or one the window manager insists on.
  if (restoring_ && frame != *restoring_) stop_restoring();
  if (records_configured_frames() && !enlarged) normal_ = frame;
  return std::nullopt;
}

std::optional<Rect> NormalFrameTracker::state_changed(FrameState now) {
  stop_restoring();
  std::optional<Rect> back = fitted(frame_to_restore(now));
  if (back) {
    restoring_ = back;
    restore_attempts_left_ = kRestoreAttempts;
  }
  return back;
}

std::optional<Rect> NormalFrameTracker::fitted(std::optional<Rect> frame) const {
  if (!frame || !room_) return frame;
  return fit_frame(*frame, *room_);
}

std::optional<Rect> NormalFrameTracker::frame_to_restore(FrameState now) {
  const FrameState was = std::exchange(state_, now);
  if (now.full_screen) {
    // Some window managers drop the maximised state for full screen: nothing to restore.
    if (!was.full_screen && !entering_full_screen_) {
      maximized_before_full_screen_ = was.maximized || maximizing_;
    }
    entering_full_screen_ = false;
    return std::nullopt;
  }
  // On the way to full screen: what the window passes through is no un-maximising.
  if (entering_full_screen_) return std::nullopt;
  if (was.full_screen) {
    maximizing_ = false;
    awaiting_maximized_ = maximized_before_full_screen_ && !now.maximized;
    // A window that was normal goes back to its frame, whatever frames it passes through.
    if (maximized_before_full_screen_ || now.maximized) return std::nullopt;
    return normal_;
  }
  awaiting_maximized_ = false;
  if (now.maximized == was.maximized) return std::nullopt;
  if (now.maximized) {
    maximizing_ = false;
    return std::nullopt;
  }
  return normal_;
}

}  // namespace tavix
