/*
 * Checks the Chinese text for the current match and total, and for a count of zero.
 */
#include "app/find_in_page.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(MatchCountText, SaysWhichOfHowManyOrThatThereIsNone) {
  EXPECT_EQ(match_count_text(3, 12), "第 3 项，共 12 项");
  EXPECT_EQ(match_count_text(1, 1), "第 1 项，共 1 项");
  EXPECT_EQ(match_count_text(0, 0), "无匹配");
}

}  // namespace
}  // namespace tavix
