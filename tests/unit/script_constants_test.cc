// The build step writes the constants the shell's scripts share with C++ into them.
#include <gtest/gtest.h>

#include "assetc/script_constants.h"

namespace tavix::build {
namespace {

// The second value holds | and ?, which must reach a script's regular expression unchanged.
const ScriptConstants kConstants = {{"CHANNEL", "tavix"}, {"PREFIXES", "mailto:|https?://"}};

// A constant is a name closed in by two at signs. The text between the signs of @media and
// @keyframes is no name, and neither @@ nor the unclosed @A is one, so all of them pass through
// untouched.
TEST(ScriptConstantsTest, WritesEachNamedConstantAndLeavesOtherAtSignsAlone) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"handlers['@CHANNEL@']", "handlers['tavix']"},
           {"'@CHANNEL@.@CHANNEL@' + '^(@PREFIXES@)'", "'tavix.tavix' + '^(mailto:|https?://)'"},
           {"@media (x) {} @keyframes pulse {}", "@media (x) {} @keyframes pulse {}"},
           {"a@b.cn @ @@ @A", "a@b.cn @ @@ @A"},
           {"ends in @", "ends in @"},
       }) {
    Result<std::string> out = substitute_constants(c.text, kConstants);
    ASSERT_TRUE(out) << c.text << ": " << out.error().message();
    EXPECT_EQ(out.value(), c.expected);
  }
}

// A misspelt name stops the build instead of reaching the script as plain text. A quote, a
// backslash or a line break in a value would end or alter the string literal around it.
TEST(ScriptConstantsTest, AnUnknownNameOrAValueThatWouldLeaveItsQuotesFailsTheBuild) {
  Result<std::string> unknown = substitute_constants("x('@CHANEL@')", kConstants);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().message(), "@CHANEL@: no such constant");

  for (const char* value : {"a'b", "a\\b", "a\nb", "a\"b"}) {
    EXPECT_FALSE(substitute_constants("'@X@'", {{"X", value}})) << value;
  }
}

TEST(ScriptConstantsTest, TheShellsConstantsComeFromItsCode) {
  // Spells out the real values, so a change to them in the C++ code shows up here.
  Result<std::string> out = substitute_constants("@MESSAGE_CHANNEL@ @OPEN_COMMAND@ @OUTSIDE_PREFIXES@",
                                                 shell_script_constants());
  ASSERT_TRUE(out);
  EXPECT_EQ(out.value(), "tavix shell.open mailto:|tel:|https?://");
}

}  // namespace
}  // namespace tavix::build
