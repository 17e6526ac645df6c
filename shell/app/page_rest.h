// When a window's page rests: its endless animations (the pulsing status dots) stand still at
// their unanimated look, and go on when it no longer rests, so that a window the user is not
// looking at leaves the processor alone. A window rests while it is not the active window, and
// every window rests while the desktop's power saver is on. Finite animations, transitions and
// the pages' timers never rest. The backend feeds this what it learns and tells the page of
// each change.
#pragma once

#include <optional>

namespace tavix {

class PageRest {
 public:
  // Each returns whether the page rests now, when that changed; nothing when it did not.
  std::optional<bool> set_window_active(bool active);
  std::optional<bool> set_power_saver(bool on);

  bool resting() const { return !window_active_ || power_saver_; }

 private:
  std::optional<bool> changed(bool was);

  // A new window is about to be shown and activated: it starts in use.
  bool window_active_ = true;
  bool power_saver_ = false;
};

}  // namespace tavix
