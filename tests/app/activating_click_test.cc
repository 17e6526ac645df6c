/*
 * Checks which button presses are kept from the page around a window's activation. hold_back_press
 * decides from the activation time, the press time and whether the window is active, and
 * hold_back_release must then answer alike for the same button.
 */
#include "app/activating_click.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavix {
namespace {

TEST(ActivatingClickFilter, HoldsBackOnlyTheClickThatActivatedTheWindow) {
  // Stands for a filter never told of an activation: the loop skips activated() for it, so 0 is
  // not passed as a time.
  constexpr uint32_t kNever = 0;
  // Times are 32-bit and wrap: from 0xFFFFFFF0 to 5 is 21 steps forward, so that press counts as
  // later.
  struct Case {
    const char* name;
    uint32_t activated_at;
    uint32_t pressed_at;
    bool active;
    bool held_back;
  } cases[] = {
      {"inactive window", 5000, 6000, false, true},
      {"pressed before activation", 5000, 4990, true, true},
      {"pressed as it activated", 5000, 5000, true, true},
      {"pressed after activation", 5000, 5001, true, false},
      {"active, never told when", kNever, 6000, true, false},
      {"inactive, never told when", kNever, 6000, false, true},
      {"clock wrapped since activation", 0xFFFFFFF0u, 5, true, false},
      {"pressed before activation, across the wrap", 5, 0xFFFFFFF0u, true, true},
  };
  for (const Case& c : cases) {
    ActivatingClickFilter filter;
    if (c.activated_at != kNever) filter.activated(c.activated_at);
    EXPECT_EQ(filter.hold_back_press(1, c.pressed_at, c.active), c.held_back) << c.name;
    EXPECT_EQ(filter.hold_back_release(1), c.held_back) << c.name;
  }
}

TEST(ActivatingClickFilter, HoldsBackTheReleaseOfTheHeldButtonOnce) {
  ActivatingClickFilter filter;
  filter.activated(5000);
  ASSERT_TRUE(filter.hold_back_press(1, 4990, true));
  EXPECT_FALSE(filter.hold_back_release(3));  // another button's release reaches the page
  EXPECT_TRUE(filter.hold_back_release(1));
  EXPECT_FALSE(filter.hold_back_release(1));
  EXPECT_FALSE(filter.hold_back_press(1, 5100, true));  // the next click is the page's
  EXPECT_FALSE(filter.hold_back_release(1));
}

}  // namespace
}  // namespace tavix
