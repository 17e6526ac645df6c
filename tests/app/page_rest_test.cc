// When a window's page rests: while its window is not active, or the power saver is on.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/page_rest.h"

namespace tavix {
namespace {

TEST(PageRestTest, RestsWhileTheWindowIsNotActiveOrThePowerSaverIsOnAndSaysOnlyChanges) {
  enum Input { kActive, kInactive, kSaverOn, kSaverOff };
  struct Step {
    Input input;
    std::optional<bool> told;  // the change the page is told of, if any
  };
  PageRest rest;
  EXPECT_FALSE(rest.resting()) << "a new window is about to be used";
  const std::vector<Step> steps = {
      {kActive, std::nullopt},  {kInactive, true},        {kInactive, std::nullopt},
      {kSaverOn, std::nullopt}, {kActive, std::nullopt},  {kSaverOff, false},
      {kSaverOn, true},         {kSaverOn, std::nullopt}, {kInactive, std::nullopt},
      {kSaverOff, std::nullopt}, {kActive, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const std::optional<bool> told =
        step.input == kActive     ? rest.set_window_active(true)
        : step.input == kInactive ? rest.set_window_active(false)
        : step.input == kSaverOn  ? rest.set_power_saver(true)
                                  : rest.set_power_saver(false);
    EXPECT_EQ(told, step.told) << "step " << i;
  }
  EXPECT_FALSE(rest.resting());
}

}  // namespace
}  // namespace tavix
