#include "app/find_in_page.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(MatchCountText, SaysWhichOfHowManyOrThatThereIsNone) {
  EXPECT_EQ(match_count_text(3, 12), "第 3 项，共 12 项");
  EXPECT_EQ(match_count_text(1, 1), "第 1 项，共 1 项");
  EXPECT_EQ(match_count_text(0, 0), "无匹配");
}

TEST(WidthForms, HalfWidthFirstThenFullWidthWhereTheyDiffer) {
  struct Case {
    const char* text;
    std::vector<std::string> forms;
  } cases[] = {
      {"13800138000", {"13800138000", "１３８００１３８０００"}},
      {"１３８00", {"13800", "１３８００"}},
      {"ＴＡＶＩＸ 客户", {"TAVIX 客户", "ＴＡＶＩＸ 客户"}},  // the space stays a space
      {"客户管理", {"客户管理"}},
      {"A~!", {"A~!", "Ａ～！"}},
      {"", {""}},
      {"\xff\xfe 12", {"\xff\xfe 12"}},  // not UTF-8: looked for as it is
  };
  for (const Case& c : cases) EXPECT_EQ(width_forms(c.text), c.forms) << c.text;
}

// Steps through forms of 2, 0 and 3 matches: across the empty one, and around at either end.
TEST(MatchWalk, StepsAcrossFormsAndWrapsAtEitherEnd) {
  using Step = MatchWalk::Step;
  MatchWalk walk({2, 0, 3});
  EXPECT_EQ(walk.total(), 5);
  EXPECT_EQ(walk.first_form(), 0u);
  EXPECT_EQ(walk.current(), 1);
  struct Move {
    bool forward;
    std::size_t form;
    Step::Kind kind;
    int current;
  } moves[] = {
      {true, 0, Step::kNext, 2},      {true, 2, Step::kFirst, 3},   {true, 2, Step::kNext, 4},
      {true, 2, Step::kNext, 5},      {true, 0, Step::kFirst, 1},   {false, 2, Step::kLast, 5},
      {false, 2, Step::kPrevious, 4}, {false, 2, Step::kPrevious, 3}, {false, 0, Step::kLast, 2},
  };
  for (const Move& move : moves) {
    std::optional<Step> step = move.forward ? walk.next() : walk.previous();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->form, move.form) << move.current;
    EXPECT_EQ(step->kind, move.kind) << move.current;
    EXPECT_EQ(walk.current(), move.current);
  }
}

// With one form the engine wraps by itself; with none there is nowhere to go.
TEST(MatchWalk, OneFormWrapsInTheEngineAndNoMatchGoesNowhere) {
  MatchWalk one({0, 2});
  EXPECT_EQ(one.first_form(), 1u);
  EXPECT_EQ(one.next()->kind, MatchWalk::Step::kNext);
  EXPECT_EQ(one.next()->kind, MatchWalk::Step::kNext);
  EXPECT_EQ(one.current(), 1);
  EXPECT_EQ(one.previous()->kind, MatchWalk::Step::kPrevious);
  EXPECT_EQ(one.current(), 2);

  MatchWalk none({0, 0});
  EXPECT_EQ(none.total(), 0);
  EXPECT_EQ(none.current(), 0);
  EXPECT_FALSE(none.first_form());
  EXPECT_FALSE(none.next());
  EXPECT_FALSE(none.previous());
}

}  // namespace
}  // namespace tavix
