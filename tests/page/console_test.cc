// The console page in the real engine: the view switch and its start-up rule, where the top
// bar's controls, the views' buttons and the account view's links lead, the run controls of the
// one-click acquisition view, and the people the views name.
#include <gmock/gmock.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "console_views.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared whole, line breaks included, by both tests that press a run button.
constexpr const char* kRunMessage =
    "⚡ 已提交一键获客任务！\n\nTAVIX 引擎已接管，将自动完成：\n"
    "① 匹配计算 → ② 工商核验分级 → ③ 推送团队人工验证 → ④ 跟进与方案推送 → ⑤ 报价成交 → "
    "⑥ 数据复盘\n\n系统不做 AI 外呼，触达由团队员工自行发起，您可在「实时动态」中查看进展。";

// Loads the console once per fragment and checks that panel, side bar item and title agree. The
// heading has its own column because it can differ from the title, as it does for "home".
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
    // shown_view() joins three parts with " | ": for "lib" they are "p-lib", "lib" and "资源库".
    EXPECT_EQ(shown_view(), "p-" + key + " | " + key + " | " + c.title) << key;
    EXPECT_EQ(eval("document.querySelector('#p-" + key + " .page-hd h2').textContent"),
              c.heading)
        << key;
    EXPECT_EQ(view_scroll(), 0) << key;
    EXPECT_EQ(current_url(), kConsole + "#" + key) << key;
  }
}

// The tests that go through every view take them from kConsoleViews: it must be the side bar's.
TEST_F(ConsoleTest, SideBarListsTheViewsTheTestsGoThrough) {
  load("client/dashboard.html");
  std::string views;
  for (const char* view : kConsoleViews) views += std::string(views.empty() ? "" : " ") + view;
  EXPECT_EQ(eval("[...document.querySelectorAll('.nav-i')].map(e => e.dataset.p).join(' ')"),
            views);
}

TEST_F(ConsoleTest, FragmentNamingNoViewShowsNothingAndStays) {
  // "toString" and "__proto__" are members every script object inherits: no view either.
  for (const char* key : {"crn", "toString", "__proto__"}) {
    load(std::string("client/dashboard.html#") + key);
    // With no panel shown, no item marked and no title, the three parts are empty and only the two
    // separators remain.
    EXPECT_EQ(shown_view(), " |  | ") << key;
    EXPECT_EQ(current_url(), kConsole + "#" + key) << key;
  }
}

TEST_F(ConsoleTest, WithoutFragmentWorkbenchShowsAndItsItemAddsTheFragment) {
  load("client/dashboard.html");
  // The default view shows without the address gaining a fragment; the click below is what adds
  // "#home".
  EXPECT_EQ(shown_view(), "p-home | home | 工作台");
  EXPECT_EQ(current_url(), kConsole);

  scroll_view_down();
  // Without this guard, a page too short to scroll would let the later check for zero pass even if
  // the click did nothing.
  ASSERT_GT(view_scroll(), 0);
  // Home is already the shown view, so this click changes only the scroll position and the
  // address.
  click(".nav-i[data-p='home']");
  EXPECT_EQ(shown_view(), "p-home | home | 工作台");
  EXPECT_EQ(view_scroll(), 0);
  EXPECT_EQ(current_url(), kConsole + "#home");
}

// The page is loaded once, so each click starts from the view the row before it opened. The order
// of the rows is part of the test.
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
    EXPECT_EQ(shown_view(), "p-" + key + " | " + key + " | " + c.title) << c.control;
    EXPECT_EQ(view_scroll(), 0) << c.control;
    EXPECT_EQ(current_url(), kConsole + "#" + key) << c.control;
  }

  // These controls must leave the view alone. The expected view is the one opened by the last row
  // above, so changing that row means changing these two expectations too.
  for (const char* inert : {".side-user", ".icon-btn[title='消息']", ".icon-btn[title='帮助']"}) {
    click(inert);
    EXPECT_EQ(shown_view(), "p-auto-cfg | auto-cfg | 自动对接设置") << inert;
    EXPECT_EQ(current_url(), kConsole + "#auto-cfg") << inert;
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ConsoleTest, ViewButtonsLeadToTheirViewsAtTheTop) {
  struct Case {
    const char* from;
    const char* candidates;
    const char* label;
    const char* to;
    const char* title;
  };
  // Several buttons can match a selector, so the label picks one among them. The first three cards
  // carry the same label and are told apart by nth-child instead.
  const Case cases[] = {
      {"lib", "#p-lib .page-hd .btn", "🛒 去资源市场采购", "mkt", "资源市场"},
      {"lib", "#p-lib .res-card:nth-child(1) .btn", "立即对接 →", "auto", "一键获客"},
      {"lib", "#p-lib .res-card:nth-child(2) .btn", "立即对接 →", "auto", "一键获客"},
      {"lib", "#p-lib .res-card:nth-child(3) .btn", "立即对接 →", "auto", "一键获客"},
      {"lib", "#p-lib .btn", "立即购买", "pay", "充值算力"},
      {"lib", "#p-lib .btn", "查看话术", "svc", "服务中心"},
      {"mkt", "#p-mkt .btn", "💳 充值后采购", "pay", "充值算力"},
      {"linked", "#p-linked .btn", "⚙️ 对接设置", "auto-cfg", "自动对接设置"},
      {"linked", "#p-linked .btn", "🎯 查找新商机", "biz", "查找商机资源"},
      {"linked", "#p-linked .btn", "购买额度恢复", "pay", "充值算力"},
  };
  // A short window, so that every view scrolls: each click starts from the view's bottom.
  set_window_size(1280, 600);
  load("client/dashboard.html");
  for (const Case& c : cases) {
    std::string to = c.to;
    // Each row opens its own starting view first, so it doesn't depend on where the previous click
    // led.
    show(c.from);
    scroll_view_down();
    ASSERT_GT(view_scroll(), 0) << c.label;
    click_text(c.candidates, c.label);
    EXPECT_EQ(shown_view(), "p-" + to + " | " + to + " | " + c.title) << c.from << " " << c.label;
    EXPECT_EQ(view_scroll(), 0) << c.label;
    EXPECT_EQ(current_url(), kConsole + "#" + to) << c.label;
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ConsoleTest, AccountLinksLeaveForThePublicPagesAndTheFilingSite) {
  open("acct");
  // The filing number opens the national lookup site outside the window.
  EXPECT_EQ(texts("#p-acct a[target=_blank]"), "京ICP备2026031742号-1");
  expect_opens_outside("#p-acct a[target=_blank]", "https://beian.miit.gov.cn/");

  // Every other link of the console is one of the five download links, each to a stored page.
  struct Case {
    const char* text;
    const char* page;
  };
  const Case cases[] = {
      {"⬇️ 下载 macOS 桌面客户端（0.9 MB）", "/download.html"},
      {"📱 手机浏览器打开", "/mobile/h5.html"},
      {"💬 打开微信小程序", "/mobile/miniapp.html"},
      {"🤖 下载安卓 APP", "/mobile/android.html"},
      {"🌐 打开 H5 网页版", "/mobile/h5.html"},
  };
  // The comparison keeps order and duplicates: "/mobile/h5.html" is the target of two links and
  // must appear twice.
  std::vector<std::string> pages;
  for (const Case& c : cases) pages.push_back(c.page);
  EXPECT_EQ(in_window_links(), pages);
  for (const Case& c : cases) {
    // The previous click left the console for another page, so it has to be opened again before
    // the next link can be clicked.
    open("acct");
    click_text("#p-acct a.btn", c.text);
    EXPECT_TRUE(wait_for_page(c.page)) << c.text;
  }
  // The one address opened outside is the filing site's from the start of the test. A download
  // link that also opened something outside would raise the count.
  EXPECT_EQ(opened_urls().size(), 1u);
}

TEST_F(ConsoleTest, BothRunButtonsShowTheSameMessageAndChangeNothing) {
  load("client/dashboard.html#auto");
  // The markup is kept as a string so that a change of label, class or step in the panel shows up
  // after the clicks.
  std::string panel = eval("document.querySelector('#p-auto .run-panel').innerHTML");

  click("#p-auto .run-panel .btn-ai");  // "▶ 运行中…"
  // The message does not depend on the chosen industries: clear them all first.
  click("#p-auto .pick.on");
  // The same selector is clicked again on purpose. Clearing the first chosen chip takes it out of
  // the match, so the second click reaches the next one, and the assertion below confirms none is
  // left.
  click("#p-auto .pick.on");
  ASSERT_EQ(eval<int>("document.querySelectorAll('#p-auto .pick.on').length"), 0);
  click("#p-auto .btn-ai.btn-lg");  // "⚡ 一键启动全流程"
  click("#p-auto .btn-ai.btn-lg");

  // Three messages for three clicks: one from the panel's button with industries chosen, two from
  // the large button with none.
  EXPECT_THAT(alerts(), ElementsAre(kRunMessage, kRunMessage, kRunMessage));
  EXPECT_EQ(eval("document.querySelector('#p-auto .run-panel').innerHTML"), panel);
  EXPECT_EQ(shown_view(), "p-auto | auto | 一键获客");
}

// The new label lives in the page, so switching views through the side bar without a reload must
// keep it.
TEST_F(ConsoleTest, PauseButtonRelabelsItselfOnceAndKeepsItAcrossViews) {
  load("client/dashboard.html#auto");
  const std::string pause = "#p-auto .run-panel .btn-ghost";
  ASSERT_EQ(eval("document.querySelector('" + pause + "').textContent"), "⏸ 暂停");

  click(pause);
  EXPECT_EQ(eval("document.querySelector('" + pause + "').textContent"), "已暂停");
  // The button is no toggle: a second click leaves "已暂停" in place and raises no message.
  click(pause);
  EXPECT_EQ(eval("document.querySelector('" + pause + "').textContent"), "已暂停");
  EXPECT_THAT(alerts(), IsEmpty());

  // Pausing stops nothing: the running step still runs and the run button still answers.
  EXPECT_EQ(eval("document.querySelector('#p-auto .run-step.run .n').textContent"), "3");
  click("#p-auto .run-panel .btn-ai");
  // Exactly one message, so it comes from the run button and neither pause click added any.
  EXPECT_THAT(alerts(), ElementsAre(kRunMessage));

  click(".nav-i[data-p='home']");
  click(".nav-i[data-p='auto']");
  EXPECT_EQ(eval("document.querySelector('" + pause + "').textContent"), "已暂停");
}

TEST_F(ConsoleTest, EachPersonKeepsOneNameAcrossTheViews) {
  load("client/dashboard.html");
  // The board names the contact of every demonstration company.
  EXPECT_EQ(eval("[].map.call(document.querySelectorAll('#p-crm .kb-card'), function (k) {"
                 "  return k.querySelector('.co').textContent.split(' · ')[0] + '=' +"
                 "      k.querySelector('.nm').textContent;"
                 "}).sort().join(' ')"),
            "丽华餐饮管理=马丽娟 伟东人力=孙浩 俊杰人力服务=何建军 北京振国商贸=郑晓东 "
            "北京鼎盛商贸=张国栋 建平餐饮连锁=宋建华 志刚教育=冯涛 智优教育=吴敏 "
            "浩然人力=高明 海峰教育集团=陈志明 美玲人力=韩磊 芸创教育科技=许文静 "
            "蜀香源餐饮=刘芳 雪梅财税咨询=林秀英");
  // Wherever else a company and a person stand together, it is the same person.
  EXPECT_EQ(eval("(function () {"
                 "  var contact = {};"
                 "  document.querySelectorAll('#p-crm .kb-card').forEach(function (k) {"
                 "    contact[k.querySelector('.co').textContent.split(' · ')[0]] ="
                 "        k.querySelector('.nm').textContent;"
                 "  });"
                 "  contact['蜀香源'] = contact['蜀香源餐饮'];"
                 "  var pairs = [].map.call(document.querySelectorAll('#p-crm tbody tr'),"
                 "      function (r) { return [r.cells[1].textContent, r.cells[0].textContent]; });"
                 "  document.querySelectorAll('#payQuota tbody td:nth-child(2)').forEach(function (c) {"
                 "    var p = c.textContent.split(' / ');"
                 "    if (p.length === 2) pairs.push([p[1], p[0]]);"
                 "  });"
                 "  return pairs.filter(function (p) { return contact[p[0]] !== p[1]; }).join(' ');"
                 "})()"),
            "");
  // Every person the four views name is the signed-in user, a team member or a contact.
  const std::string user = texts(".side-user .n");
  EXPECT_EQ(user, "王立新");
  // A set, since only membership matters; the contacts added below must match the names on the
  // board checked above.
  std::set<std::string> people = {user, "李会计", "赵外勤"};
  for (const char* contact : {"张国栋", "刘芳", "陈志明", "孙浩", "吴敏", "郑晓东", "许文静",
                              "何建军", "马丽娟", "高明", "林秀英", "宋建华", "韩磊", "冯涛"}) {
    people.insert(contact);
  }
  // Names come one per line because some entries contain spaces. Table cells lose their company
  // part or the "（我）" mark first, so that the bare name is looked up.
  std::string named = eval(
      "[].concat("
      "  [].map.call(document.querySelectorAll('#p-crm .log-i .tx b, #p-crm tbody td.num,"
      "      #payQuota tbody td:nth-child(3)'), function (e) { return e.textContent; }),"
      "  [].map.call(document.querySelectorAll('#payQuota tbody td:nth-child(2)'),"
      "      function (e) { return e.textContent.split(' / ')[0]; }),"
      "  [].map.call(document.querySelectorAll('#p-acct tbody td.num'),"
      "      function (e) { return e.textContent.replace('（我）', ''); }),"
      "  [document.getElementById('acctContact').value,"
      "   document.querySelector('#p-crm .page-hd select:nth-child(2) option:last-child')"
      "       .textContent]"
      ").join('\\n')");
  std::istringstream lines(named);
  int count = 0;
  // The count rises in the loop header, so the two entries skipped below, which name no person,
  // are counted as well.
  for (std::string name; std::getline(lines, name); ++count) {
    if (name == "某已注销企业" || name == "TAVIX 引擎") continue;
    EXPECT_TRUE(people.count(name)) << name;
  }
  // If the selectors stopped matching, the loop would have almost nothing to check and would pass;
  // this lower bound makes that fail.
  EXPECT_GT(count, 20);
}

}  // namespace
}  // namespace tavix::test
