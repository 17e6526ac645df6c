/*
 * Runs one UserActivation through a series of steps on a clock the test moves by hand, so each
 * expectation depends on what earlier steps left behind: a noted action allows one consume.
 */
#include "app/user_activation.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

TEST(UserActivationTest, EachActionOpensOnceWhileFresh) {
  steady_clock::time_point now{};
  UserActivation activation([&] { return now; });
  EXPECT_FALSE(activation.consume()) << "no action yet";

  activation.note();
  EXPECT_TRUE(activation.consume());
  EXPECT_FALSE(activation.consume()) << "one action, one open";

  activation.note();
  // The lambda reads now by reference, so this ages the action; an age equal to kLifetime still
  // passes, one second more does not.
  now += UserActivation::kLifetime;
  EXPECT_TRUE(activation.consume()) << "at the edge of its lifetime";

  activation.note();
  now += UserActivation::kLifetime + seconds(1);
  EXPECT_FALSE(activation.consume()) << "too old";
  EXPECT_FALSE(activation.consume()) << "spent by the refusal too";

  activation.note();
  activation.note();
  EXPECT_TRUE(activation.consume());
  EXPECT_FALSE(activation.consume()) << "actions do not pile up";

  activation.note();
  activation.forget();
  EXPECT_FALSE(activation.consume()) << "forgotten with the page it was for";
}

}  // namespace
}  // namespace tavix
