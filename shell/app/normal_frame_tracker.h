// The normal frame of a window: where it is and how large while neither maximised nor full
// screen, kept across maximising, full screen and back so that un-maximising returns to it.
// Fed by a backend with what it asks of the window manager and what the window manager reports;
// answers with the frame to put the window back to. Frames are outer positions with content
// sizes, as the backend reads them. The frame to go back to is kept to the room the window has
// on its screen, as last reported.
#pragma once

#include <optional>
#include <vector>

#include "app/platform.h"
#include "app/window_placement.h"

namespace tavix {

// The window manager's view of a window, as last reported.
struct FrameState {
  bool maximized = false;
  bool full_screen = false;
};

class NormalFrameTracker {
 public:
  // A move asked for that the window manager has not carried out yet: where the window is
  // meant to be until the next configure.
  void move_requested(Point origin);

  // Before asking the window manager to maximise: `current` (or the move pending, or the normal
  // frame the window is being put back to) becomes the frame to return to. False, and nothing
  // kept, while the window is full screen: the window is not maximised from there.
  bool maximize_requested(Rect current);
  void unmaximize_requested();
  // Before asking the window manager for full screen: whether the window is maximised now is
  // what leaving full screen comes back to, and no frame is recorded until the window manager
  // has carried it out (some drop the maximised state first, in a report of its own).
  void full_screen_requested();

  // The window took `frame`. `enlarged` when the window manager already holds it maximised or
  // full screen, which its state report may announce only later. While the window goes back to
  // its normal frame, a frame the window manager still gives it at a maximised or full-screen
  // size is a late one: the answer is the frame to put the window back to again.
  std::optional<Rect> configured(Rect frame, bool enlarged);

  // The window manager reported a new state. When the window has just been un-maximised (by
  // anyone) or has left full screen as a normal window, the frame it goes back to.
  std::optional<Rect> state_changed(FrameState now);

  // The room the window has now; frames it goes back to are fitted into it from then on.
  void room_changed(const ScreenRoom& room) { room_ = room; }

  std::optional<Rect> normal_frame() const { return normal_; }
  bool full_screen() const { return state_.full_screen; }

 private:
  std::optional<Rect> frame_to_restore(FrameState now);
  std::optional<Rect> fitted(std::optional<Rect> frame) const;
  bool enlarging() const;
  bool records_configured_frames() const;
  bool was_enlarged_to(Size size) const;
  void stop_restoring();

  FrameState state_;
  std::optional<Rect> normal_;
  std::optional<Point> requested_origin_;
  // Maximising was asked for and not yet reported.
  bool maximizing_ = false;
  bool maximized_before_full_screen_ = false;
  // Full screen was asked for and not yet reported.
  bool entering_full_screen_ = false;
  // Back from full screen, waiting for the window manager to maximise the window again: its
  // frames meanwhile are the full screen's or the maximised one's, never a normal one.
  bool awaiting_maximized_ = false;
  // The sizes the window had while maximised or full screen, the latest last.
  std::vector<Size> enlarged_sizes_;
  // Going back to this frame: set when a state report answers with it, kept while the window's
  // frames are this one or late enlarged ones.
  std::optional<Rect> restoring_;
  int restore_attempts_left_ = 0;
  std::optional<ScreenRoom> room_;
};

}  // namespace tavix
