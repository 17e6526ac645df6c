// Page zoom for the whole run, in the steps the common browsers take, and the wheel turns that
// step it. Nothing of it is stored: every run starts at 100 %.
#pragma once

#include <array>

namespace tavix {

inline constexpr std::array<int, 9> kZoomSteps = {67, 80, 90, 100, 110, 125, 150, 175, 200};
inline constexpr int kActualSizePercent = 100;

enum class ZoomChange { kIn, kOut, kActualSize };

class PageZoom {
 public:
  int percent() const { return percent_; }
  double factor() const { return percent_ / 100.0; }

  // Moves to the next step in the change's direction; at either end it stays.
  // True when the level changed.
  bool change(ZoomChange change);

 private:
  int percent_ = kActualSizePercent;
};

// Turns a wheel's vertical scroll deltas (negative: up, away from the user; one notch of a
// wheel is 1) into zoom changes. A touchpad sends fractions of a notch: they add up to one
// change per notch, and turning back cancels what was left over.
class WheelZoom {
 public:
  // The changes `delta` completes, in order: all of the same direction.
  int notches(double delta);
  static ZoomChange direction(int notches) {
    return notches < 0 ? ZoomChange::kIn : ZoomChange::kOut;
  }

 private:
  double pending_ = 0;
};

}  // namespace tavix
