// Reduced motion, as the desktop asks for it (GTK's gtk-enable-animations off, which the engine
// reports to the pages as prefers-reduced-motion: reduce): no endless animation runs on any page
// or console view, transitions take no time, and the pages follow the setting while open.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "console_views.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

class ReducedMotionTest : public PageTest {
 protected:
  void TearDown() override {
    set_animations(true);
    PageTest::TearDown();
  }

  static void set_animations(bool enabled) {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", enabled, nullptr);
  }
  bool page_reduces_motion(bool reduced) {
    return wait_for(std::string(reduced ? "" : "!") +
                    "matchMedia('(prefers-reduced-motion: reduce)').matches");
  }
  // The endless animations running on the page: "<element's class>:<animation>", joined.
  std::string running_endless() {
    return eval(
        "document.getAnimations().filter(a => a.playState === 'running' && a.effect &&"
        "    a.effect.getComputedTiming().endTime === Infinity)"
        "  .map(a => a.effect.target.className + ':' + a.animationName).join(' | ')");
  }
};

TEST_F(ReducedMotionTest, NoEndlessAnimationRunsWhileTheDesktopAsksForLessMotion) {
  load("client/dashboard.html#home");
  ASSERT_TRUE(page_reduces_motion(false));
  EXPECT_NE(running_endless(), "") << "the console's status dots pulse";

  set_animations(false);
  ASSERT_TRUE(page_reduces_motion(true)) << "the open page follows the setting";
  EXPECT_TRUE(wait_for("!document.getAnimations().some(a => a.playState === 'running' &&"
                       "    a.effect.getComputedTiming().endTime === Infinity)"))
      << running_endless();

  std::vector<std::string> pages = {"", "download.html", "mobile/android.html",
                                    "mobile/h5.html", "mobile/miniapp.html",
                                    "client/login.html"};
  for (const std::string& view : console_view_pages()) pages.push_back(view);
  for (const std::string& page : pages) {
    load(page);
    ASSERT_TRUE(page_reduces_motion(true)) << page;
    EXPECT_EQ(running_endless(), "") << page;
    // At rest in the unanimated look: a pulsing dot fully drawn, a transition at its end.
    EXPECT_EQ(eval("[...document.querySelectorAll('.pulse')].filter(e =>"
                   "    getComputedStyle(e).opacity !== '1').length"),
              "0")
        << page;
    EXPECT_EQ(eval("[...document.querySelectorAll('body *')].filter(e =>"
                   "    getComputedStyle(e).transitionDuration.split(', ').some(d => d !== '0s'))"
                   "  .length"),
              "0")
        << page;
  }

  set_animations(true);
  ASSERT_TRUE(page_reduces_motion(false));
  EXPECT_TRUE(wait_for("document.getAnimations().some(a => a.playState === 'running' &&"
                       "    a.effect.getComputedTiming().endTime === Infinity)"))
      << "the dots pulse again without a reload";
}

}  // namespace
}  // namespace tavix::test
