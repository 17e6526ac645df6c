// Every page without a mouse: what reacts to a click is reached with real Tab and Shift+Tab key
// presses and activated with Enter or Space, tells its role and chosen state, and shows a focus
// ring only when the keyboard brought the focus there.
#include <gmock/gmock.h>

#include <string>

#include "app/page_bridge.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;

// Works pages through the keyboard and reads the outcome back by evaluating script in them. The
// fixture's helpers press a key, test document.activeElement and repeat until the wanted element
// has the focus; the tests then activate it and check classes, ARIA attributes or alerts. Focus
// carries over from one search to the next until a page is loaded, so the order of searches within
// a test matters. The limit below ends a search for an element that cannot be reached, which would
// otherwise loop forever.
constexpr int kMostPresses = 150;

class KeyboardTest : public PageTest {
 protected:
  // The focused element's text, its white space collapsed; "" when nothing has the focus.
  std::string focused_text() {
    // With nothing focused, the active element is normally the body; without the test for it, the
    // text of the whole page would come back.
    return eval(
        "(function (e) {"
        "  return e && e !== document.body ? e.textContent.replace(/\\s+/g, ' ').trim() : '';"
        "})(document.activeElement)");
  }
  // String() turns the null of a missing attribute into the text "null", so a comparison fails
  // with a readable value.
  std::string focused(std::string_view attribute) {
    return eval("String(document.activeElement.getAttribute(" + json_string(attribute) + "))");
  }
  // Presses `key` until the focused element satisfies the script expression `holds` (`e` is
  // the element); fails when it never does.
  void move_focus_until(std::string_view holds, std::string_view key = "Tab") {
    // The parentheses keep an expression containing || whole behind the null check, and !! makes
    // the result a plain boolean.
    const std::string test = "(function (e) { return !!e && (" + std::string(holds) +
                             "); })(document.activeElement)";
    for (int presses = 0; presses < kMostPresses; ++presses) {
      // The press comes before the test, so an element that is focused at the start does not count
      // unless the focus leaves it and returns.
      press_keys(key);
      if (eval<bool>(test)) return;
    }
    // This failure is not fatal: the caller goes on with the focus wherever the last press left
    // it, so later failures may be mere consequences.
    ADD_FAILURE() << key << " never reached an element where " << holds;
  }
  // The match is exact after collapsing: "登 录" keeps its single space and so differs from "登录".
  void move_focus_to(std::string_view text, std::string_view key = "Tab") {
    move_focus_until("e.textContent.replace(/\\s+/g, ' ').trim() === " + json_string(text), key);
  }
  std::string credit() { return texts("#creditTop"); }
};

TEST_F(KeyboardTest, EverythingThatReactsToAClickTakesFocusWithARoleAndAName) {
  // What the pages make clickable: inline handlers, and the sidebar's bound items.
  const std::string unreachable =
      "[...document.querySelectorAll('[onclick], .nav-i')].filter(e =>"
      "  e.tabIndex < 0 || !(e.matches('a[href], button') || e.getAttribute('role')) ||"
      "  !e.textContent.trim()).map(e => e.outerHTML.slice(0, 80))";
  for (const char* page : {"", "client/login.html", "client/dashboard.html", "download.html",
                           "mobile/android.html", "mobile/h5.html", "mobile/miniapp.html"}) {
    SCOPED_TRACE(page);
    load(page);
    // The script gathers offenders instead of counting them, so a failure shows the start of each
    // one's markup.
    EXPECT_EQ(eval(unreachable), "[]");
  }
  load("client/dashboard.html");
  // An empty list would also result if the selector matched nothing; this count rules that out,
  // and it must follow changes to the dashboard's clickable elements.
  EXPECT_EQ(eval<int>("document.querySelectorAll('[onclick], .nav-i').length"), 121);
}

TEST_F(KeyboardTest, TheWholeRoadFromLandingPageToTopUpByKeyboardAlone) {
  load("");
  move_focus_to("免费注册");
  press_keys("Return");
  ASSERT_TRUE(wait_for_page("/client/login.html"));

  // This search runs backwards, which covers the Shift+Tab order as well.
  move_focus_to("登 录", "<Shift>Tab");
  press_keys("Return");
  ASSERT_TRUE(wait_for_page("/client/dashboard.html"));

  move_focus_to("💳充值算力");
  press_keys("Return");
  EXPECT_EQ(texts("#pgName"), "充值算力");
  move_focus_to("立即充值 ¥200");
  press_keys("Return");
  // Fatal, because the next line indexes the first alert.
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_THAT(alerts()[0], ::testing::HasSubstr("当前算力余额：52,680 点"));
  EXPECT_EQ(credit(), "52,680");
}

TEST_F(KeyboardTest, EverySidebarItemIsReachedByTabAndOpenedByEnter) {
  struct Case {
    const char* item;
    const char* view;
  };
  // An item's text runs its parts together without spaces, so "📦资源库5" has to change here when the
  // trailing figure does.
  const Case cases[] = {
      {"📊工作台", "home"},         {"⚡一键获客AI", "auto"},      {"📦资源库5", "lib"},
      {"🤖服务中心", "svc"},        {"🛒资源市场", "mkt"},         {"🎁资源免费区NEW", "free"},
      {"🔗已对接资源12", "linked"},   {"🎯查找商机资源", "biz"},     {"📋CRM 客户管理", "crm"},
      {"⚙️自动对接设置", "auto-cfg"}, {"💳充值算力", "pay"},       {"🏢企业账号", "acct"},
  };
  load("client/dashboard.html");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    move_focus_to(c.item);
    press_keys("Return");
    EXPECT_EQ(eval("document.querySelector('.page.on').id"), std::string("p-") + c.view);
    // Read from the focused element, so these checks also need Enter to leave the focus on the
    // item.
    EXPECT_EQ(focused("role"), "button");
    EXPECT_EQ(focused("aria-pressed"), "true");
    // Exactly one pressed item shows that the previously opened one was released.
    EXPECT_EQ(eval<int>("document.querySelectorAll('.nav-i[aria-pressed=\"true\"]').length"), 1);
  }
}

TEST_F(KeyboardTest, RegistrationLinkIsReachedAndOpenedByKeyboard) {
  load("client/login.html");
  move_focus_to("立即注册企业账号");
  EXPECT_EQ(focused("role"), "link");
  press_keys("Return");
  EXPECT_TRUE(eval<bool>("document.getElementById('paneLogin').classList.contains('hide')"));
  EXPECT_FALSE(eval<bool>("document.getElementById('paneReg').classList.contains('hide')"));
  // The tabs of the pane now shown tell which one is chosen.
  EXPECT_EQ(eval("[...document.querySelectorAll('#paneReg .fb-tab')].map(t =>"
                 "  t.getAttribute('role') + ' ' + t.getAttribute('aria-selected')).join()"),
            "tab false,tab true");
  // The sign-in pane is hidden and cannot take the focus, so this finds the tab in the
  // registration pane.
  move_focus_to("登录");
  press_keys("space");
  EXPECT_FALSE(eval<bool>("document.getElementById('paneLogin').classList.contains('hide')"));
}

TEST_F(KeyboardTest, QuestionOpensAndClosesByEnter) {
  load("");
  // The second question is used because the first one is open at load.
  move_focus_until("e === document.querySelectorAll('.faq')[1]");
  EXPECT_EQ(focused("aria-expanded"), "false");
  press_keys("Return");
  EXPECT_TRUE(eval<bool>("document.activeElement.classList.contains('op')"));
  EXPECT_EQ(focused("aria-expanded"), "true");
  press_keys("Return");
  EXPECT_FALSE(eval<bool>("document.activeElement.classList.contains('op')"));
  EXPECT_EQ(focused("aria-expanded"), "false");
}

TEST_F(KeyboardTest, SpaceTogglesAChipWithoutScrolling) {
  load("client/dashboard.html#auto");
  move_focus_to("🍜 餐饮连锁");
  const std::string at_rest = "[scrollY, document.getElementById('viewMain').scrollTop].join()";
  // Taken after the focus has moved, since focusing may itself scroll the chip into view.
  const std::string before = eval(at_rest);
  EXPECT_EQ(focused("aria-pressed"), "false");
  press_keys("space");
  EXPECT_EQ(focused("aria-pressed"), "true");
  EXPECT_TRUE(eval<bool>("document.activeElement.classList.contains('on')"));
  EXPECT_EQ(eval(at_rest), before);
}

TEST_F(KeyboardTest, FocusRingShowsForTheKeyboardOnly) {
  load("client/dashboard.html#auto");
  const std::string ring =
      "[document.activeElement.textContent.trim(), getComputedStyle(document.activeElement)"
      " .outlineStyle].join(' | ')";
  click_text("#p-auto .pick", "🍜 餐饮连锁");
  EXPECT_EQ(eval(ring), "🍜 餐饮连锁 | none");
  EXPECT_EQ(focused("aria-pressed"), "true");
  // Tab continues from the clicked chip to the next one, so one compared text shows both where the
  // focus went and whether it has a ring.
  press_keys("Tab");
  EXPECT_EQ(eval(ring), "👥 人力资源 | solid");
  EXPECT_THAT(alerts(), ElementsAre());
}

}  // namespace
}  // namespace tavix::test
