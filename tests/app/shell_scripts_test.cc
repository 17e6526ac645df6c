// The shell's scripts and style sheets are built in whole, with their constants written in.
#include <gmock/gmock.h>

#include <string>

#include "app/page_protocol.h"
#include "app/shell_scripts.h"

namespace tavix {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ShellScriptsTest, EveryFileIsBuiltInWithItsConstantsWrittenIn) {
  for (const std::string& text :
       {shell_page_script(), keyboard_access_script(), focus_ring_style_sheet(),
        collector_pacing_script(), reduced_motion_style_sheet(), print_style_sheet(),
        endless_animations_script(),
        pace_endless_animations_script(), rest_function_body()}) {
    // The floor catches a file that was built in empty or nearly so.
    EXPECT_GT(text.size(), 40u) << text;
    EXPECT_THAT(text, Not(::testing::ContainsRegex("@[A-Z_]+@"))) << text;
  }
  // Matches the nine functions called above: a new file needs its own function, a place in that
  // list and a higher count here.
  EXPECT_EQ(shell_scripts().entries().size(), 9u) << "a file no function reads";
  // The page script must use the same channel and command names as the C++ side, or its messages
  // would not arrive.
  EXPECT_THAT(shell_page_script(),
              HasSubstr("handlers['" + std::string(kMessageChannel) + "']"));
  EXPECT_THAT(shell_page_script(), HasSubstr("send('" + std::string(kOpenCommand) + "'"));
  EXPECT_THAT(shell_page_script(), HasSubstr("new RegExp('^(mailto:|tel:|https?://)')"));
}

}  // namespace
}  // namespace tavix
