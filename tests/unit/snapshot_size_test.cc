// The snapshot command's width and height arguments.
#include <gtest/gtest.h>

#include "snapshot/size_argument.h"

namespace tavix {
namespace {

// The whole text has to be digits: a sign, a space or a unit is refused even when the number is in
// range. 99999999999 does not fit an int and must give no size, not a wrapped one.
TEST(SnapshotSizeTest, TakesWholeNumbersFromOneTo16384Only) {
  struct Case {
    const char* text;
    std::optional<int> size;
  } cases[] = {
      {"1440", 1440}, {"1", 1},  {"16384", 16384},   {"0", std::nullopt},
      {"16385", std::nullopt}, {"-5", std::nullopt}, {"", std::nullopt},
      {"12px", std::nullopt},  {" 12", std::nullopt}, {"1.5", std::nullopt},
      {"+12", std::nullopt},   {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_size(c.text), c.size) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tavix
