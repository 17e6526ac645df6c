// The console's customer, auto-matching, recharge and enterprise-account views in the real
// engine: the top-up and the recharge panels, the save buttons, chips and switches, the links out
// of the console, the views' state across view switches, and their layout at the breakpoint.
#include <gmock/gmock.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/page_bridge.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPaidMessage =
    "✅ 充值成功！\n\n到账算力：20,000 点\n支付金额：¥200.00\n支付方式：对公转账\n\n"
    "当前算力余额：52,680 点\n\n增值税专用发票将于 3 个工作日内开具。";

class ConsoleBusinessViewsTest : public PageTest {
 protected:
  // Opens the console on `view`, or switches to it from the sidebar.
  void open(const std::string& view) { load("client/dashboard.html#" + view); }
  void show(const std::string& view) { click(".nav-i[data-p='" + view + "']"); }

  // Replaces the text of a field as a user does: click into it, select all, type.
  void type_into(const std::string& selector, const std::string& digits) {
    click(selector);
    press_keys("<Control>a");
    for (char digit : digits) press_keys(std::string(1, digit));
  }

  std::string value(const std::string& selector) {
    return eval("document.querySelector(" + json_string(selector) + ").value");
  }
  bool checked(const std::string& selector) {
    return eval<bool>("document.querySelector(" + json_string(selector) + ").checked");
  }

  // The switch of the auto-matching view named `name`, and its checkbox.
  static std::string switch_of(const std::string& name) {
    return "#p-auto-cfg .switch:has([aria-label='" + name + "'])";
  }
  static std::string checkbox_of(const std::string& name) {
    return "#p-auto-cfg input[aria-label='" + name + "']";
  }

  // "<top bar> | <first figure of the recharge view>", e.g. "32,680 | 32,680 点".
  std::string balance() { return texts("#creditTop, #p-pay .stat.acc-ai .val"); }

  // Everything a user can see change in a part of a view: its markup (classes, texts, inline
  // widths) and the live state of its form controls.
  std::string state_of(const std::string& selector) {
    return eval(
        "(function (s) {"
        "  return s.innerHTML +"
        "      [].map.call(s.querySelectorAll('input, select'), function (c) {"
        "        return c.type === 'checkbox' ? String(c.checked) : c.value;"
        "      }).join('|');"
        "})(document.querySelector(" + json_string(selector) + "))");
  }

  // The chosen chips of each chip group `groups` matches, groups joined by " / ".
  std::string chosen_chips(const std::string& groups) {
    return eval("[].map.call(document.querySelectorAll(" + json_string(groups) + "),"
                "    function (g) {"
                "      return [].map.call(g.querySelectorAll('.pick.on'), function (p) {"
                "        return p.textContent.trim();"
                "      }).join('+');"
                "    }).join(' / ')");
  }

  // Which of the recharge panels are on screen.
  std::string shown_pay_panels() {
    return eval("['payPlan', 'payQuota', 'paySub', 'payInvoice'].filter(function (id) {"
                "  return document.getElementById(id).getClientRects().length > 0;"
                "}).join()");
  }
};

TEST_F(ConsoleBusinessViewsTest, TypicalRoadTopsUpToTheSameBalanceWhateverWasChosen) {
  load("");
  click_text("a", "🚀 免费注册，送 5,000 算力");
  ASSERT_TRUE(wait_for_page("/client/login.html"));
  click("#paneLogin .btn-primary.btn-lg");  // "登 录"
  ASSERT_TRUE(wait_for_page("/client/dashboard.html"));
  show("pay");
  ASSERT_EQ(balance(), "32,680 | 32,680 点");

  // Neither the typed amount, the pack nor the payment method takes part in the sum.
  type_into("#payPoints", "99");
  click_text("#payPlan .pay-card .p", "200,000 点");
  click_text("#payPlan .pick", "支付宝");
  click_text("#payPlan .btn", "立即充值 ¥200");
  EXPECT_EQ(balance(), "52,680 | 52,680 点");
  click_text("#payPlan .btn", "立即充值 ¥200");
  EXPECT_EQ(balance(), "52,680 | 52,680 点");
  EXPECT_THAT(alerts(), ElementsAre(kPaidMessage, kPaidMessage));

  // The warning under the balance is fixed, and the custom top-up card keeps what it showed.
  EXPECT_EQ(texts("#p-pay .stat.acc-ai .delta.down"), "⚠ 低于安全线 5,000");
  EXPECT_EQ(value("#payPoints"), "99");
  EXPECT_EQ(value("#payAmount"), "¥200.00");

  // The new balance stands on every view until the page is reloaded.
  show("acct");
  EXPECT_EQ(texts("#creditTop"), "52,680");
  open("pay");
  EXPECT_EQ(balance(), "32,680 | 32,680 点");
}

TEST_F(ConsoleBusinessViewsTest, TabsShowOnePanelAndEachPackGridKeepsItsOwnChoice) {
  open("pay");
  struct Step {
    const char* click;  // nullptr: as loaded
    const char* tab;
    const char* panel;
    const char* compute_pack;
    const char* quota_pack;
  };
  const Step steps[] = {
      {nullptr, "🔮 算力包", "payPlan", "10,000 点", "500 条"},
      // A click on a pack's "选择" button chooses its pack.
      {"#payPlan .pay-card:nth-child(3) .btn", "🔮 算力包", "payPlan", "50,000 点", "500 条"},
      {"#payPlan .pay-card:nth-child(1)", "🔮 算力包", "payPlan", "1,000 点", "500 条"},
      {"#payTabs .pick:nth-child(2)", "📦 线索额度包", "payQuota", "1,000 点", "500 条"},
      {"#payQuota .pay-card:nth-child(4) .btn", "📦 线索额度包", "payQuota", "1,000 点",
       "5,000 条"},
      // The open tab keeps its panel.
      {"#payTabs .pick:nth-child(2)", "📦 线索额度包", "payQuota", "1,000 点", "5,000 条"},
      {"#payTabs .pick:nth-child(3)", "🎯 行业订阅", "paySub", "1,000 点", "5,000 条"},
      {"#payTabs .pick:nth-child(4)", "💰 发票合同", "payInvoice", "1,000 点", "5,000 条"},
      {"#payTabs .pick:nth-child(1)", "🔮 算力包", "payPlan", "1,000 点", "5,000 条"},
  };
  for (const Step& s : steps) {
    std::string what = s.click ? s.click : "as loaded";
    if (s.click) click(s.click);
    EXPECT_EQ(texts("#payTabs .pick.on"), s.tab) << what;
    EXPECT_EQ(shown_pay_panels(), s.panel) << what;
    EXPECT_EQ(texts("#payPlan .pay-card.on .p"), s.compute_pack) << what;
    EXPECT_EQ(texts("#payQuota .pay-card.on .p"), s.quota_pack) << what;
    // Head, figures and tabs stay on screen above every panel.
    EXPECT_TRUE(eval<bool>("['.page-hd', '.g-4', '#payTabs'].every(function (s) {"
                           "  return document.querySelector('#p-pay ' + s)"
                           "      .getClientRects().length > 0;"
                           "})"))
        << what;
  }
  // Choosing packs leaves the custom top-up card as it was.
  EXPECT_EQ(value("#payPoints"), "20,000");
  EXPECT_EQ(texts("#payPlan .btn-lg"), "立即充值 ¥200");
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ConsoleBusinessViewsTest, SaveButtonsConfirmAndKeepWhatWasEntered) {
  struct Case {
    const char* view;
    const char* tab;   // the recharge panel to open first, if any
    const char* edit;  // a field the user changes before saving
    const char* save;
    const char* message;
  };
  const Case cases[] = {
      {"auto-cfg", nullptr, "#cfgBudget", "#p-auto-cfg .page-hd .btn-primary",
       "✅ 设置已保存，立即生效"},
      {"pay", "#payTabs .pick:nth-child(4)", "#invBank", "#payInvoice .btn-primary",
       "✅ 开票申请已提交，3 个工作日内开具"},
      {"acct", nullptr, "#acctContact", "#p-acct .card-bd > .btn-primary", "✅ 企业信息已保存"},
  };
  for (const Case& c : cases) {
    const std::string section = std::string("#p-") + c.view;
    open(c.view);
    if (c.tab) click(c.tab);
    type_into(c.edit, "7");
    const std::string before = state_of(section);
    const std::string side_user = texts(".side-user");
    const size_t shown = alerts().size();

    click(c.save);
    ASSERT_EQ(alerts().size(), shown + 1) << c.view;
    EXPECT_EQ(alerts().back(), c.message) << c.view;
    EXPECT_EQ(state_of(section), before) << c.view;
    EXPECT_EQ(value(c.edit), "7") << c.view;
    // The sidebar never takes up an edited contact.
    EXPECT_EQ(texts(".side-user"), side_user) << c.view;
    EXPECT_EQ(current_url(), kConsole + "#" + c.view) << c.view;
  }
  EXPECT_EQ(eval("document.querySelector('#p-auto-cfg .bar > i').style.width"), "62%");
}

TEST_F(ConsoleBusinessViewsTest, InertControlsDoNothing) {
  struct Case {
    const char* view;
    const char* tab;
    const char* candidates;
    const char* text;
    const char* edit = nullptr;  // a field changed first, so that a reset would show
  };
  const Case cases[] = {
      {"crm", nullptr, "#p-crm .btn", "📤 导出"},
      {"crm", nullptr, "#p-crm .btn", "＋ 新增客户"},
      {"crm", nullptr, "#p-crm .tbl .btn", "稍后处理"},
      {"crm", nullptr, "#p-crm .kb-card .nm", "张国栋"},
      {"auto-cfg", nullptr, "#p-auto-cfg .btn", "恢复默认", "#cfgTaxLeads"},
      {"auto-cfg", nullptr, "#p-auto-cfg .btn", "＋ 添加行业"},
      {"pay", nullptr, "#payPlan .btn", "下载发票"},
      {"pay", "#payTabs .pick:nth-child(2)", "#payQuota .btn", "立即开通"},
      {"pay", "#payTabs .pick:nth-child(2)", "#payQuota .res-card h4", "验证话术模板包"},
      {"pay", "#payTabs .pick:nth-child(3)", "#paySub .res-card h4", "企业财税行业包"},
      {"pay", "#payTabs .pick:nth-child(4)", "#payInvoice .btn", "📤 批量下载"},
      {"pay", "#payTabs .pick:nth-child(4)", "#payInvoice tr:first-child a", "下载"},
      {"acct", nullptr, "#p-acct .btn", "＋ 添加成员"},
      {"acct", nullptr, "#p-acct tr:first-child a", "管理"},
      {"acct", nullptr, "#p-acct .btn", "查看认证材料"},
      {"acct", nullptr, "#p-acct a", "下载 PDF"},
      {"acct", nullptr, "#p-acct a", "申请开票"},
  };
  for (const Case& c : cases) {
    const std::string section = std::string("#p-") + c.view;
    open(c.view);
    if (c.tab) click(c.tab);
    if (c.edit) type_into(c.edit, "9");
    const std::string before = state_of(section);

    click_text(c.candidates, c.text);
    EXPECT_EQ(state_of(section), before) << c.text;
    if (c.edit) {
      EXPECT_EQ(value(c.edit), "9") << c.text;
    }
    EXPECT_EQ(current_url(), kConsole + "#" + c.view) << c.text;
  }
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_THAT(opened_urls(), IsEmpty());
}

TEST_F(ConsoleBusinessViewsTest, ChipGroupsKeepOneChoiceAfterTheFirstClick) {
  struct Step {
    const char* view;
    const char* candidates;
    const char* text;  // nullptr: as loaded
    const char* chosen;
  };
  const char* kCfgGroups = "#p-auto-cfg .pick-group";
  const Step steps[] = {
      {"auto-cfg", kCfgGroups, nullptr, "站内提醒+企业微信 / 生成合同+进入 CRM 交付+推送交付团队"},
      {"auto-cfg", kCfgGroups, "企业微信", "企业微信 / 生成合同+进入 CRM 交付+推送交付团队"},
      {"auto-cfg", kCfgGroups, "钉钉", "钉钉 / 生成合同+进入 CRM 交付+推送交付团队"},
      {"auto-cfg", kCfgGroups, "推送交付团队", "钉钉 / 推送交付团队"},
      {"auto-cfg", kCfgGroups, "推送交付团队", "钉钉 / 推送交付团队"},
      {"crm", "#p-crm .row.mb14", nullptr, "看板视图"},
      {"crm", "#p-crm .row.mb14", "成交记录", "成交记录"},
      // The red count inside a chip counts as the chip.
      {"crm", "#p-crm .row.mb14", "4", "待人工介入 4"},
  };
  const char* kBoard = "#p-crm .row.mb14 + .g-4";
  std::string board, lists;
  for (const Step& s : steps) {
    const std::string view = s.view;
    if (!s.text) {
      open(view);
      board = state_of(kBoard);
      lists = state_of("#p-crm .g-21");
    } else {
      click_text(std::string(s.candidates) + " .pick, " + s.candidates + " .pick .tag", s.text);
    }
    EXPECT_EQ(chosen_chips(s.candidates), s.chosen) << s.view << " " << (s.text ? s.text : "");
  }
  // Choosing a display only moves the highlight: the board and the lists stay as they are.
  EXPECT_EQ(state_of(kBoard), board);
  EXPECT_EQ(state_of("#p-crm .g-21"), lists);
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ConsoleBusinessViewsTest, SwitchesFlipWithoutTouchingTheirTags) {
  open("auto-cfg");
  struct Case {
    const char* industry;
    bool on;
    const char* tag;
  };
  const Case cases[] = {{"企业财税", true, "运行中"},
                        {"教育培训", true, "运行中"},
                        {"餐饮连锁", false, "已关闭"},
                        {"人力资源", true, "余额不足暂停"}};
  for (const Case& c : cases) {
    const std::string tag = "#p-auto-cfg .row-b:has([aria-label='" + std::string(c.industry) +
                            "']) .tag";
    ASSERT_EQ(checked(checkbox_of(c.industry)), c.on) << c.industry;
    click(switch_of(c.industry));
    EXPECT_EQ(checked(checkbox_of(c.industry)), !c.on) << c.industry;
    EXPECT_EQ(texts(tag), c.tag) << c.industry;
  }

  // Turning the engine off disables nothing and changes no other control.
  const std::string industries = state_of("#p-auto-cfg .col.g16");
  const std::string right_column = state_of("#p-auto-cfg .g-2 > .col:last-child");
  click(switch_of("启用 TAVIX 引擎总开关"));
  EXPECT_FALSE(checked(checkbox_of("启用 TAVIX 引擎总开关")));
  EXPECT_EQ(eval<int>("document.querySelectorAll('#p-auto-cfg :disabled').length"), 0);
  EXPECT_EQ(state_of("#p-auto-cfg .col.g16"), industries);
  EXPECT_EQ(state_of("#p-auto-cfg .g-2 > .col:last-child"), right_column);
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ConsoleBusinessViewsTest, AccountLinksLeaveForThePublicPagesAndTheFilingSite) {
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
  std::vector<std::string> pages;
  for (const Case& c : cases) pages.push_back(c.page);
  EXPECT_EQ(in_window_links(), pages);
  for (const Case& c : cases) {
    open("acct");
    click_text("#p-acct a.btn", c.text);
    EXPECT_TRUE(wait_for_page(c.page)) << c.text;
  }
  EXPECT_EQ(opened_urls().size(), 1u);
}

TEST_F(ConsoleBusinessViewsTest, FourColumnRowsTakeTwoColumnsUpTo1400) {
  struct Case {
    int width;
    const char* board;  // the board's columns, rows joined by " / "
    const char* crm, *auto_cfg, *pay, *acct;  // "<grid>:<columns>" of each grid on screen
  };
  const Case cases[] = {
      {1401, "🆕 待跟进 | ✅ 团队验证中 | 💰 待成交 | ✅ 已成交", "g-4:4 g-4:4 g-21:2",
       "g-2:2 g-3:3", "g-4:4 g-4:4 g-2:2", "g-21:2"},
      {1400, "🆕 待跟进 | ✅ 团队验证中 / 💰 待成交 | ✅ 已成交", "g-4:2 g-4:2 g-21:2",
       "g-2:2 g-3:3", "g-4:2 g-4:2 g-2:2", "g-21:2"},
  };
  open("crm");
  for (const Case& c : cases) {
    set_window_size(c.width, 900);
    const std::pair<const char*, const char*> views[] = {
        {"crm", c.crm}, {"auto-cfg", c.auto_cfg}, {"pay", c.pay}, {"acct", c.acct}};
    for (const auto& [view, grids] : views) {
      show(view);
      EXPECT_EQ(eval(std::string("[].filter.call(document.querySelectorAll("
                                 "'#p-") + view + " [class*=\"g-\"]'), function (g) {"
                     "  return g.getClientRects().length > 0 && /\\bg-\\d+\\b/.test(g.className);"
                     "}).map(function (g) {"
                     "  return g.className.match(/\\bg-\\d+\\b/)[0] + ':' +"
                     "      getComputedStyle(g).gridTemplateColumns.split(' ').length;"
                     "}).join(' ')"),
                grids)
          << view << " at " << c.width;
    }
    show("crm");
    EXPECT_EQ(eval("(function () {"
                   "  var rows = [], tops = [];"
                   "  document.querySelectorAll('#p-crm .kb-col').forEach(function (col) {"
                   "    var top = Math.round(col.getBoundingClientRect().top);"
                   "    var i = tops.indexOf(top);"
                   "    if (i < 0) { tops.push(top); rows.push([]); i = rows.length - 1; }"
                   "    rows[i].push(col.querySelector('.kb-hd b').textContent);"
                   "  });"
                   "  return rows.map(function (r) { return r.join(' | '); }).join(' / ');"
                   "})()"),
              c.board)
        << c.width;
  }
}

TEST_F(ConsoleBusinessViewsTest, IndustryFieldsWrapInTheirOwnWidths) {
  open("auto-cfg");
  for (int width : {1280, 1440}) {
    set_window_size(width, 900);
    // Each field keeps the width written on it, and the first block needs more than one line.
    EXPECT_EQ(eval("[].filter.call(document.querySelectorAll('#p-auto-cfg .col.g16 .field'),"
                   "    function (f) { return f.offsetWidth !== parseInt(f.style.width, 10); })"
                   "    .length"),
              "0")
        << width;
    EXPECT_GT(eval<int>("new Set([].map.call(document.querySelectorAll("
                        "    '#p-auto-cfg .col.g16 > div:first-child .field'),"
                        "    function (f) { return f.offsetTop; })).size"),
              1)
        << width;
  }
}

TEST_F(ConsoleBusinessViewsTest, EveryFieldIsNamedByItsOwnLabel) {
  load("client/dashboard.html");
  // Controls inside a field are tied to that field's label; the others carry a label text.
  EXPECT_EQ(eval("[].filter.call(document.querySelectorAll("
                 "    '#p-crm input, #p-crm select, #p-auto-cfg input, #p-auto-cfg select,"
                 "     #p-pay input, #p-pay select, #p-acct input, #p-acct select'),"
                 "    function (c) {"
                 "      var field = c.closest('.field');"
                 "      if (field) return !c.labels.length ||"
                 "          c.labels[0] !== field.querySelector('label');"
                 "      return !(c.getAttribute('aria-label') || '').trim();"
                 "    }).map(function (c) { return c.outerHTML; }).join('\\n')"),
            "");
  // Labels tie by id: every id of the console names one element only.
  EXPECT_EQ(eval("(function () {"
                 "  var seen = {}, twice = [];"
                 "  document.querySelectorAll('[id]').forEach(function (el) {"
                 "    if (seen[el.id]) twice.push(el.id);"
                 "    seen[el.id] = true;"
                 "  });"
                 "  return twice.join();"
                 "})()"),
            "");
}

TEST_F(ConsoleBusinessViewsTest, SidebarListShowsItsScrollbarAndReachesItsLastItem) {
  load("client/dashboard.html");
  for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1280, 720}}) {
    set_window_size(width, height);
    ASSERT_GT(eval<int>("(function (n) { return n.scrollHeight - n.clientHeight; })"
                        "(document.querySelector('.side-nav'))"),
              0)
        << height;
    // A scrollbar that takes room is drawn at rest, unlike an overlay one.
    EXPECT_EQ(eval<int>("(function (n) { return n.offsetWidth - n.clientWidth; })"
                        "(document.querySelector('.side-nav'))"),
              6)
        << height;
    EXPECT_EQ(eval<int>("document.querySelector('.side').offsetWidth"), 236) << height;
    show("acct");
    EXPECT_EQ(current_url(), kConsole + "#acct") << height;
  }
}

TEST_F(ConsoleBusinessViewsTest, EachPersonKeepsOneNameAcrossTheViews) {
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
  std::set<std::string> people = {user, "李会计", "赵外勤"};
  for (const char* contact : {"张国栋", "刘芳", "陈志明", "孙浩", "吴敏", "郑晓东", "许文静",
                              "何建军", "马丽娟", "高明", "林秀英", "宋建华", "韩磊", "冯涛"}) {
    people.insert(contact);
  }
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
  for (std::string name; std::getline(lines, name); ++count) {
    if (name == "某已注销企业" || name == "TAVIX 引擎") continue;
    EXPECT_TRUE(people.count(name)) << name;
  }
  EXPECT_GT(count, 20);
}

TEST_F(ConsoleBusinessViewsTest, ChoicesSurviveViewSwitchesUntilReload) {
  open("crm");
  click_text("#p-crm .pick", "成交记录");
  show("auto-cfg");
  click(switch_of("周末照常运行"));
  type_into("#cfgBudget", "1");
  click_text("#p-auto-cfg .pick", "短信");
  show("pay");
  click("#payTabs .pick:nth-child(2)");
  click("#payQuota .pay-card:nth-child(1)");
  show("acct");
  type_into("#acctPhone", "2");
  show("home");

  auto expect_state = [&](bool kept) {
    show("crm");
    EXPECT_EQ(texts("#p-crm .pick.on"), kept ? "成交记录" : "看板视图");
    show("auto-cfg");
    EXPECT_EQ(checked(checkbox_of("周末照常运行")), kept);
    EXPECT_EQ(value("#cfgBudget"), kept ? "1" : "30,000");
    EXPECT_EQ(chosen_chips("#p-auto-cfg .pick-group"),
              kept ? "短信 / 生成合同+进入 CRM 交付+推送交付团队"
                   : "站内提醒+企业微信 / 生成合同+进入 CRM 交付+推送交付团队");
    show("pay");
    EXPECT_EQ(shown_pay_panels(), kept ? "payQuota" : "payPlan");
    EXPECT_EQ(texts("#payQuota .pay-card.on .p"), kept ? "100 条" : "500 条");
    show("acct");
    EXPECT_EQ(value("#acctPhone"), kept ? "2" : "13800138000");
  };
  expect_state(true);
  open("crm");
  expect_state(false);
}

}  // namespace
}  // namespace tavix::test
