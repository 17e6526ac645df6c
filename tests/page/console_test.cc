// The console page in the real engine: the view switch and its start-up rule, the top bar's
// controls, and the run controls of the one-click acquisition view.
#include <gmock/gmock.h>

#include <string>

#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kRunMessage =
    "⚡ 已提交一键获客任务！\n\nTAVIX 引擎已接管，将自动完成：\n"
    "① 匹配计算 → ② 工商核验分级 → ③ 推送团队人工验证 → ④ 跟进与方案推送 → ⑤ 报价成交 → "
    "⑥ 数据复盘\n\n系统不做 AI 外呼，触达由团队员工自行发起，您可在「实时动态」中查看进展。";

class ConsoleTest : public PageTest {
 protected:
  // "<sections on screen> | <marked sidebar items> | <title>", e.g. "p-pay | pay | 充值算力".
  std::string frame() {
    return eval(
        "[[].filter.call(document.querySelectorAll('#viewMain > section'), function (s) {"
        "   return getComputedStyle(s).display !== 'none';"
        " }).map(function (s) { return s.id; }).join(),"
        " [].map.call(document.querySelectorAll('.nav-i.on'), function (i) {"
        "   return i.dataset.p;"
        " }).join(),"
        " document.getElementById('pgName').textContent].join(' | ')");
  }
  void scroll_view_down() {
    eval("document.getElementById('viewMain').scrollTop = 100000");
  }
  int view_scroll() { return eval<int>("document.getElementById('viewMain').scrollTop"); }
};

TEST_F(ConsoleTest, EachFragmentOpensItsViewWithItsItemAndTitle) {
  struct Case {
    const char* key;
    const char* title;
    const char* heading;
  };
  const Case cases[] = {
      {"home", "工作台", "早上好，王总 👋"},
      {"auto", "一键获客", "⚡ 一键获客"},
      {"lib", "资源库", "📦 资源库"},
      {"svc", "服务中心", "🤖 服务中心"},
      {"mkt", "资源市场", "🛒 资源市场"},
      {"free", "资源免费区", "🎁 资源免费区"},
      {"linked", "已对接资源", "🔗 已对接资源"},
      {"biz", "查找商机资源", "🎯 查找商机资源"},
      {"crm", "CRM 客户管理", "📋 CRM 客户管理"},
      {"auto-cfg", "自动对接设置", "⚙️ 自动对接设置"},
      {"pay", "充值算力", "💳 充值算力"},
      {"acct", "企业账号", "🏢 企业账号"},
  };
  for (const Case& c : cases) {
    std::string key = c.key;
    load("client/dashboard.html#" + key);
    EXPECT_EQ(frame(), "p-" + key + " | " + key + " | " + c.title) << key;
    EXPECT_EQ(eval("document.querySelector('#p-" + key + " .page-hd h2').textContent"),
              c.heading)
        << key;
    EXPECT_EQ(view_scroll(), 0) << key;
    EXPECT_EQ(current_url(), kConsole + "#" + key) << key;
  }
}

TEST_F(ConsoleTest, FragmentNamingNoViewShowsNothingAndStays) {
  // "toString" and "__proto__" are members every script object inherits: no view either.
  for (const char* key : {"crn", "toString", "__proto__"}) {
    load(std::string("client/dashboard.html#") + key);
    EXPECT_EQ(frame(), " |  | ") << key;
    EXPECT_EQ(current_url(), kConsole + "#" + key) << key;
  }
}

TEST_F(ConsoleTest, WithoutFragmentWorkbenchShowsAndItsItemAddsTheFragment) {
  load("client/dashboard.html");
  EXPECT_EQ(frame(), "p-home | home | 工作台");
  EXPECT_EQ(current_url(), kConsole);

  scroll_view_down();
  ASSERT_GT(view_scroll(), 0);
  click(".nav-i[data-p='home']");
  EXPECT_EQ(frame(), "p-home | home | 工作台");
  EXPECT_EQ(view_scroll(), 0);
  EXPECT_EQ(current_url(), kConsole + "#home");
}

TEST_F(ConsoleTest, SidebarAndTopBarSwitchViewsFromTheTop) {
  load("client/dashboard.html");
  struct Case {
    const char* control;
    const char* key;
    const char* title;
  };
  const Case cases[] = {
      {".credit", "pay", "充值算力"},
      {".top .btn-ai", "auto", "一键获客"},           // "⚡ 一键获客"
      {".nav-i[data-p='home']", "home", "工作台"},
      {".nav-i[data-p='lib'] .bdg", "lib", "资源库"},  // a badge counts as its item
      {".nav-i[data-p='auto'] .ic", "auto", "一键获客"},
      {".nav-i[data-p='auto-cfg']", "auto-cfg", "自动对接设置"},
  };
  for (const Case& c : cases) {
    std::string key = c.key;
    scroll_view_down();
    click(c.control);
    EXPECT_EQ(frame(), "p-" + key + " | " + key + " | " + c.title) << c.control;
    EXPECT_EQ(view_scroll(), 0) << c.control;
    EXPECT_EQ(current_url(), kConsole + "#" + key) << c.control;
  }

  for (const char* inert : {".side-user", ".icon-btn[title='消息']", ".icon-btn[title='帮助']"}) {
    click(inert);
    EXPECT_EQ(frame(), "p-auto-cfg | auto-cfg | 自动对接设置") << inert;
    EXPECT_EQ(current_url(), kConsole + "#auto-cfg") << inert;
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ConsoleTest, BothRunButtonsShowTheSameMessageAndChangeNothing) {
  load("client/dashboard.html#auto");
  std::string panel = eval("document.querySelector('#p-auto .run-panel').innerHTML");

  click("#p-auto .run-panel .btn-ai");  // "▶ 运行中…"
  // The message does not depend on the chosen industries: clear them all first.
  click("#p-auto .pick.on");
  click("#p-auto .pick.on");
  ASSERT_EQ(eval<int>("document.querySelectorAll('#p-auto .pick.on').length"), 0);
  click("#p-auto .btn-ai.btn-lg");  // "⚡ 一键启动全流程"
  click("#p-auto .btn-ai.btn-lg");

  EXPECT_THAT(alerts(), ElementsAre(kRunMessage, kRunMessage, kRunMessage));
  EXPECT_EQ(eval("document.querySelector('#p-auto .run-panel').innerHTML"), panel);
  EXPECT_EQ(frame(), "p-auto | auto | 一键获客");
}

TEST_F(ConsoleTest, PauseButtonRelabelsItselfOnceAndKeepsItAcrossViews) {
  load("client/dashboard.html#auto");
  const std::string pause = "#p-auto .run-panel .btn-ghost";
  ASSERT_EQ(eval("document.querySelector('" + pause + "').textContent"), "⏸ 暂停");

  click(pause);
  EXPECT_EQ(eval("document.querySelector('" + pause + "').textContent"), "已暂停");
  click(pause);
  EXPECT_EQ(eval("document.querySelector('" + pause + "').textContent"), "已暂停");
  EXPECT_THAT(alerts(), IsEmpty());

  // Pausing stops nothing: the running step still runs and the run button still answers.
  EXPECT_EQ(eval("document.querySelector('#p-auto .run-step.run .n').textContent"), "3");
  click("#p-auto .run-panel .btn-ai");
  EXPECT_THAT(alerts(), ElementsAre(kRunMessage));

  click(".nav-i[data-p='home']");
  click(".nav-i[data-p='auto']");
  EXPECT_EQ(eval("document.querySelector('" + pause + "').textContent"), "已暂停");
}

}  // namespace
}  // namespace tavix::test
