#include "app/activating_click.h"

namespace tavix {

void ActivatingClickFilter::activated(uint32_t time) { activated_at_ = time; }

bool ActivatingClickFilter::hold_back_press(unsigned button, uint32_t time, bool window_active) {
  // Compared on the wrapping clock: a press up to half its range before activation is earlier.
  const bool pressed_by_then =
      activated_at_ != 0 && static_cast<int32_t>(time - activated_at_) <= 0;
  if (window_active && !pressed_by_then) return false;
  held_back_button_ = button;
  return true;
}

bool ActivatingClickFilter::hold_back_release(unsigned button) {
  if (held_back_button_ == 0 || button != held_back_button_) return false;
  held_back_button_ = 0;
  return true;
}

}  // namespace tavix
