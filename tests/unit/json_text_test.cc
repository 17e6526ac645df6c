// JSON text from a page script, read back as the page tests read it.
#include <gtest/gtest.h>

#include "json_text.h"

namespace tavix::test {
namespace {

TEST(JsonTextTest, StringLiteralsAreDecodedToUtf8AndOtherTextKept) {
  struct Case {
    const char* json;
    const char* text;
  } cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("1\n2\t3\r\b\f")", "1\n2\t3\r\b\f"},
      {R"("\u0041\u00e9\u5de5")", "A\u00e9\u5de5"},  // one, two and three UTF-8 bytes
      {R"("\ud83d\ude00")", "\U0001F600"},            // a surrogate pair: four bytes
      {R"("工作台")", "工作台"},                        // raw UTF-8 passes through
      {"42", "42"},
      {"true", "true"},
      {"null", "null"},
      {R"({"a":1})", R"({"a":1})"},
      {R"(")", R"(")"},  // a lone quote is not a literal
  };
  for (const Case& c : cases) EXPECT_EQ(decode_json_text(c.json), c.text) << c.json;
}

}  // namespace
}  // namespace tavix::test
