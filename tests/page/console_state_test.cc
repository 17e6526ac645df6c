// What a user changes in the console's views lasts while the page lives, across view switches,
// and a fresh load of the console starts from its markup again: one table over the views.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "console_fixture.h"

namespace tavix::test {
namespace {

using ::testing::IsEmpty;

// Adds one reader to the console fixture. It takes textContent from each match in document order
// and joins with "/", so two chosen chips read "a/b" and a selector that matches nothing reads as
// an empty string.
class ConsoleStateTest : public ConsoleTest {
 protected:
  std::string text_contents(const std::string& selector) {
    return eval("[].map.call(document.querySelectorAll(" + json_string(selector) + "),"
                "    function (e) { return e.textContent; }).join('/')");
  }
};

// Three passes over one table: make each change, read each view back, then load the console anew
// and read again. The changes are all made before the first check, so a view that disturbs another
// one's state shows up as a mismatch in that other row.
TEST_F(ConsoleStateTest, ChangesLastAcrossViewSwitchesUntilReload) {
  const std::string enable = "#p-lib .res-card:nth-child(4) .btn";
  struct Case {
    const char* view;
    std::function<void()> change;  // empty: a view whose state others must not touch
    std::function<std::string()> state;
    std::string changed;
    std::string fresh;
  };
  const Case cases[] = {
      {"lib",
       [&] {
         // An ASSERT inside a lambda leaves only the lambda. If the label is wrong here, the rest
         // of this change is skipped, but the test goes on to the next view.
         ASSERT_EQ(texts(enable), "启用对接");
         click(enable);
         EXPECT_EQ(texts(enable), "启用中…");
         // A second click must neither revert the label nor advance it, and the card's tag keeps
         // its old text beside the new label.
         click(enable);
         EXPECT_EQ(texts(enable), "启用中…");
         EXPECT_EQ(texts("#p-lib .res-card:nth-child(4) .rc-top .tag"), "未启用");
         click_text("#p-lib .pick", "行业数据库");
       },
       [&] { return texts(enable) + " | " + text_contents("#p-lib .pick.on"); },
       "启用中… | 行业数据库", "启用对接 | 全部资源"},
      {"svc",
       [&] {
         click("#p-svc .switch");
         // Setting value from script fires no input event, so this row checks only that the field
         // itself keeps its content.
         eval("document.getElementById('svcExclude').value = '已合作客户'");
       },
       [&] {
         return std::string(checked("#p-svc .switch input") ? "true" : "false") + " | " +
                value("#svcExclude");
       },
       "false | 已合作客户", "true | "},
      {"mkt", {}, [&] { return text_contents("#p-mkt .pick.on"); }, "全部资源", "全部资源"},
      {"linked", {}, [&] { return text_contents("#p-linked .pick.on"); }, "全部", "全部"},
      {"biz",
       [&] {
         click_text("#p-biz .fs-i", "昌平区");
         eval("document.getElementById('bizTo').value = '2026-11-30'");
       },
       [&] { return text_contents("#p-biz .fs-i.on") + " | " + value("#bizTo"); },
       "💰 企业财税 12.8万/新注册企业/北京 · 全域/昌平区 | 2026-11-30",
       "💰 企业财税 12.8万/新注册企业/北京 · 全域 | 2026-10-31"},
      {"crm", [&] { click_text("#p-crm .pick", "成交记录"); },
       [&] { return texts("#p-crm .pick.on"); }, "成交记录", "看板视图"},
      {"auto-cfg",
       [&] {
         click(switch_of("周末照常运行"));
         type_into("#cfgBudget", "1");
         // Choosing this chip clears the two chosen in its own group, while the second group keeps
         // its three: "站内提醒+企业微信 / …" becomes "短信 / …".
         click_text("#p-auto-cfg .pick", "短信");
       },
       [&] {
         return std::string(checked(checkbox_of("周末照常运行")) ? "true" : "false") + " | " +
                value("#cfgBudget") + " | " + chosen_chips("#p-auto-cfg .pick-group");
       },
       "true | 1 | 短信 / 生成合同+进入 CRM 交付+推送交付团队",
       "false | 30,000 | 站内提醒+企业微信 / 生成合同+进入 CRM 交付+推送交付团队"},
      {"pay",
       [&] {
         click("#payTabs .pick:nth-child(2)");
         click("#payQuota .pay-card:nth-child(1)");
       },
       [&] { return shown_pay_panels() + " | " + texts("#payQuota .pay-card.on .p"); },
       "payQuota | 100 条", "payPlan | 500 条"},
      {"acct", [&] { type_into("#acctPhone", "2"); }, [&] { return value("#acctPhone"); }, "2",
       "13800138000"},
  };

  open("home");
  for (const Case& c : cases) {
    // An empty std::function tests false. Such a view gets no change, and its row expects the same
    // text in both later passes.
    if (!c.change) continue;
    show(c.view);
    c.change();
  }
  show("home");
  for (const Case& c : cases) {
    show(c.view);
    EXPECT_EQ(c.state(), c.changed) << c.view;
  }
  // A fresh load of the console (here on another view) starts from the markup again.
  open("svc");
  for (const Case& c : cases) {
    show(c.view);
    EXPECT_EQ(c.state(), c.fresh) << c.view << " after a reload";
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
