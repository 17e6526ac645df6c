/*
 * Checks fit_frame against a table of frames and rooms, each room being a work area plus the
 * decorations drawn around the window. A Rect here mixes two measures: its origin is the outer
 * corner, decorations included, while its size leaves them out.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

std::string text(Rect r) {
  return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " +
         std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
}

// A title bar and thin borders, as a window manager draws them.
constexpr Insets kFrame{1, 24, 1, 5};
// The page's 1440×900 with a 28-pixel menu bar above it.
constexpr Size kWindow{1440, 928};

// With kFrame taking 2 pixels across and 29 down, the largest size that fits is the screen less
// those: 1366x768 leaves 1364x739.
ScreenRoom screen(int width, int height) { return {{{0, 0}, {width, height}}, kFrame}; }

TEST(FitFrame, KeepsTheWholeFrameInsideTheWorkArea) {
  struct Case {
    const char* name;
    Rect frame;
    ScreenRoom room;
    // Size is cut first, then the origin moves no further than needed: 1440x928 is 1442x957
    // outside, so on 1920x1080 the corner stops at 478,123. A room smaller than its decorations
    // still yields 1x1, not a negative size.
    Rect expected;
  } cases[] = {
      {"fits: unchanged", {{240, 90}, kWindow}, screen(1920, 1080), {{240, 90}, kWindow}},
      {"fits exactly", {{0, 0}, {1918, 1051}}, screen(1920, 1080), {{0, 0}, {1918, 1051}}},
      {"1366x768 laptop", {{-37, -66}, kWindow}, screen(1366, 768), {{0, 0}, {1364, 739}}},
      {"1280x720", {{-80, -90}, kWindow}, screen(1280, 720), {{0, 0}, {1278, 691}}},
      {"1024x768", {{-208, -66}, kWindow}, screen(1024, 768), {{0, 0}, {1022, 739}}},
      {"too tall only: keeps its width and column", {{240, -10}, kWindow}, screen(1920, 900),
       {{240, 0}, {1440, 871}}},
      {"hangs over the right and bottom: the least move", {{600, 200}, kWindow},
       screen(1920, 1080), {{478, 123}, kWindow}},
      {"above the top: the title bar comes down", {{100, -40}, kWindow}, screen(1920, 1080),
       {{100, 0}, kWindow}},
      {"a panel at the top", {{-37, -66}, kWindow}, {{{0, 32}, {1366, 736}}, kFrame},
       {{0, 32}, {1364, 707}}},
      {"a second screen to the right", {{1883, -66}, kWindow},
       {{{1920, 0}, {1366, 768}}, kFrame}, {{1920, 0}, {1364, 739}}},
      {"a screen above the primary one", {{200, -900}, kWindow},
       {{{0, -1080}, {1920, 1080}}, kFrame}, {{200, -957}, kWindow}},
      {"no frame drawn", {{-37, -66}, kWindow}, {{{0, 0}, {1366, 768}}, {}},
       {{0, 0}, {1366, 768}}},
      {"a work area smaller than the frame itself", {{5, 5}, kWindow},
       {{{0, 0}, {1, 20}}, kFrame}, {{0, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    // Compared as text so that a mismatch prints both rectangles readably.
    EXPECT_EQ(text(fit_frame(c.frame, c.room)), text(c.expected)) << c.name;
  }
}

}  // namespace
}  // namespace tavix
