// The console's choices in the real engine: recharge tabs and pack grids, chip groups, switches,
// filter items and table checkboxes, each changing only itself.
#include <gmock/gmock.h>

#include <string>

#include "console_fixture.h"

namespace tavix::test {
namespace {

using ::testing::IsEmpty;

class ConsoleChoicesTest : public ConsoleTest {
 protected:
  // The chosen chips of the library, the market and the linked resources, in that order.
  std::string resource_chips() {
    return texts("#p-lib .pick.on, #p-mkt .pick.on, #p-linked .pick.on");
  }
};

TEST_F(ConsoleChoicesTest, TabsShowOnePanelAndEachPackGridKeepsItsOwnChoice) {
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

TEST_F(ConsoleChoicesTest, ChipGroupsKeepOneChoiceAfterTheFirstClick) {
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

TEST_F(ConsoleChoicesTest, SwitchesFlipWithoutTouchingTheirTags) {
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

TEST_F(ConsoleChoicesTest, ChipsMoveOnlyTheirOwnHighlight) {
  load("client/dashboard.html#lib");
  const std::string at_load = "全部资源 | 全部资源 | 全部";  // lib, mkt, linked
  ASSERT_EQ(resource_chips(), at_load);

  click_text("#p-lib .pick", "线索额度包");
  EXPECT_EQ(resource_chips(), "线索额度包 | 全部资源 | 全部");
  click_text("#p-lib .pick", "线索额度包");  // choosing it again keeps it chosen
  EXPECT_EQ(resource_chips(), "线索额度包 | 全部资源 | 全部");
  EXPECT_EQ(eval<int>("[].filter.call(document.querySelectorAll('#p-lib .res-card'),"
                      "    function (c) { return c.offsetHeight > 0; }).length"),
            6);

  show("mkt");
  click_text("#p-mkt .pick", "🔥 智能推荐");
  show("linked");
  click_text("#p-linked .pick", "已暂停");
  EXPECT_EQ(resource_chips(), "线索额度包 | 🔥 智能推荐 | 已暂停");
  EXPECT_EQ(eval<int>("[].filter.call(document.querySelectorAll("
                      "    '#p-linked .r-item, #p-linked tbody tr'),"
                      "    function (c) { return c.offsetHeight > 0; }).length"),
            3 + 5);
}

TEST_F(ConsoleChoicesTest, FilterItemsAndTableCheckboxesChangeOnlyThemselves) {
  load("client/dashboard.html#biz");
  const std::string on = "#p-biz .fs-i.on";
  ASSERT_EQ(contents(on), "💰 企业财税 12.8万 | 新注册企业 | 北京 · 全域");

  // Several items of one group may be on; the "必选" group may be emptied.
  click_text("#p-biz .fs-i", "📚 教育培训 8.6万");
  click_text("#p-biz .fs-i", "⚖️ 法律咨询 4.3万");
  EXPECT_EQ(contents(on),
            "💰 企业财税 12.8万 | 📚 教育培训 8.6万 | ⚖️ 法律咨询 4.3万 | 新注册企业 | 北京 · 全域");
  for (const char* item : {"💰 企业财税 12.8万", "📚 教育培训 8.6万", "⚖️ 法律咨询 4.3万"})
    click_text("#p-biz .fs-i", item);
  EXPECT_EQ(contents(on), "新注册企业 | 北京 · 全域");

  const std::string ticks =
      "[].map.call(document.querySelectorAll('#p-biz table input'), function (i) {"
      "  return i.checked ? 'x' : 'o'; }).join('')";
  ASSERT_EQ(eval(ticks), "xxxxooo");  // the header's box first
  click("#p-biz thead input");
  EXPECT_EQ(eval(ticks), "oxxxooo");
  click("#p-biz tbody tr:nth-child(5) input");
  click("#p-biz tbody tr:nth-child(1) input");
  EXPECT_EQ(eval(ticks), "ooxxoxo");
  EXPECT_EQ(texts("#p-biz tbody tr:nth-child(5) td:nth-child(6)"), "-");
  EXPECT_EQ(texts("#costTag"), "预计 1,900 点");
  EXPECT_THAT(alerts(), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
