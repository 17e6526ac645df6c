// Without "accept first mouse", the click that only activates an inactive window stays from the
// page: its press and its release are both held back. Fed by the backend with the window's
// activations and the web view's button events; times are the windowing system's 32-bit
// millisecond clock, which wraps.
#pragma once

#include <cstdint>

namespace tavix {

class ActivatingClickFilter {
 public:
  // The window became the active one at `time` (0: the system gave no time).
  void activated(uint32_t time);

  // A button went down at `time`; true when the press (and later its release) is held back.
  // The window manager activates the window before it passes the click on, so the activating
  // click is one that arrives while the window is inactive or was pressed no later than the
  // moment it became active.
  bool hold_back_press(unsigned button, uint32_t time, bool window_active);

  // A button went up; true when it is the release of the press held back.
  bool hold_back_release(unsigned button);

 private:
  uint32_t activated_at_ = 0;
  unsigned held_back_button_ = 0;
};

}  // namespace tavix
