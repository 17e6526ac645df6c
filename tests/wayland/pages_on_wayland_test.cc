// The pages in the real web view on Wayland, through the page tests' harness: they load under
// the real policy with no violation and no script error, as on X11.
#include <gmock/gmock.h>

#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::IsEmpty;

class PagesOnWaylandTest : public PageTest {};

TEST_F(PagesOnWaylandTest, LandingSignInAndConsoleLoadCleanly) {
  for (const char* page : {"", "client/login.html", "client/dashboard.html"}) {
    SCOPED_TRACE(page);
    load(page);
    EXPECT_TRUE(wait_for("document.fonts.status === 'loaded'"));
    EXPECT_THAT(take_violations(), IsEmpty());
  }
}

}  // namespace
}  // namespace tavix::test
