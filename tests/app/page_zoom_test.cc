/*
 * Checks the two halves of zooming: PageZoom moves along a fixed row of percentages, and WheelZoom
 * turns scroll distances into whole notches and a notch's sign into a zoom change. Both keep state
 * between calls, so the tests replay sequences and compare the result after each step.
 */
#include "app/page_zoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// The levels a run of changes passes through, from 100 %.
std::vector<int> levels(const std::vector<ZoomChange>& changes) {
  PageZoom zoom;
  std::vector<int> out;
  for (ZoomChange change : changes) {
    zoom.change(change);
    out.push_back(zoom.percent());
  }
  return out;
}

TEST(PageZoom, StepsThroughTheBrowsersLevelsAndStopsAtEitherEnd) {
  constexpr ZoomChange in = ZoomChange::kIn, out = ZoomChange::kOut;
  constexpr ZoomChange actual = ZoomChange::kActualSize;
  struct Case {
    std::vector<ZoomChange> changes;
    std::vector<int> levels;
  } cases[] = {
      {{in, in, in, in, in, in}, {110, 125, 150, 175, 200, 200}},
      {{out, out, out, out}, {90, 80, 67, 67}},
      {{in, in, out, out, out}, {110, 125, 110, 100, 90}},
      {{in, in, actual, out, actual, actual}, {110, 125, 100, 90, 100, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levels(c.changes), c.levels) << "ending at " << c.levels.back();
  }
}

TEST(PageZoom, TellsWhetherAChangeMovedTheLevel) {
  PageZoom zoom;
  // A new page is already at 100 %, so nothing moves. The three steps out then reach 90, 80 and
  // 67, and the fourth finds no lower level.
  EXPECT_FALSE(zoom.change(ZoomChange::kActualSize));
  EXPECT_TRUE(zoom.change(ZoomChange::kOut));
  EXPECT_DOUBLE_EQ(zoom.factor(), 0.9);
  EXPECT_TRUE(zoom.change(ZoomChange::kOut));
  EXPECT_TRUE(zoom.change(ZoomChange::kOut));
  EXPECT_FALSE(zoom.change(ZoomChange::kOut));
  EXPECT_DOUBLE_EQ(zoom.factor(), 0.67);
}

// Whole notches are handed out and the rest is carried over: -1.5 gives -1 and keeps -0.5, so
// another -0.5 gives -1 again. A change of sign drops the rest first: after -0.75, two steps of
// 0.5 make 1.
TEST(WheelZoom, ANotchIsOneChangeAndFractionsAddUpUntilTurnedBack) {
  struct Case {
    const char* name;
    std::vector<double> deltas;
    std::vector<int> notches;
  } cases[] = {
      {"wheel notches", {-1, -1, 1}, {-1, -1, 1}},
      {"a fast turn", {3}, {3}},
      {"a touchpad's fractions", {0.25, 0.25, 0.25, 0.25, 0.5}, {0, 0, 0, 1, 0}},
      {"turning back drops what was left", {-0.75, 0.5, 0.5}, {0, 0, 1}},
      {"a stop event keeps what was left", {0.75, 0, 0.25}, {0, 0, 1}},
      {"a notch and a half, then half", {-1.5, -0.5}, {-1, -1}},
  };
  for (const Case& c : cases) {
    // A new wheel for each case, since a leftover fraction would shift the next one's counts.
    WheelZoom wheel;
    std::vector<int> got;
    for (double delta : c.deltas) got.push_back(wheel.notches(delta));
    EXPECT_EQ(got, c.notches) << c.name;
  }
  // A negative distance zooms in, and the size of the number does not matter.
  EXPECT_EQ(WheelZoom::direction(-1), ZoomChange::kIn);
  EXPECT_EQ(WheelZoom::direction(2), ZoomChange::kOut);
}

}  // namespace
}  // namespace tavix
