// The console's controls that do nothing, over every view that has them, in the real engine: a
// click changes nothing a user can see in the view, keeps what was typed, stays on the view and
// asks nothing of anyone.
#include <gmock/gmock.h>

#include <string>

#include "console_fixture.h"

namespace tavix::test {
namespace {

using ::testing::IsEmpty;

class ConsoleInertControlsTest : public ConsoleTest {};

TEST_F(ConsoleInertControlsTest, ClickingThemChangesNothing) {
  struct Case {
    const char* view;
    const char* tab;  // the recharge panel to open first, if any
    const char* candidates;
    const char* text;
    const char* edit = nullptr;  // a field changed first, so that a reset would show
  };
  const Case cases[] = {
      {"lib", nullptr, "#p-lib .btn", "📤 导出资源清单"},
      {"lib", nullptr, "#p-lib h4", "新注册企业线索包 · 2026Q4"},  // the card itself
      {"svc", nullptr, "#p-svc .agent-card b", "TAVIX 获客引擎"},
      {"svc", nullptr, "#p-svc .btn", "＋ 新增话术"},
      {"mkt", nullptr, "#p-mkt .btn", "📋 我的采购单"},
      {"mkt", nullptr, "#p-mkt .res-card:nth-child(1) .btn", "采购"},
      {"mkt", nullptr, "#p-mkt .res-card .btn", "AI 采购"},
      {"mkt", nullptr, "#p-mkt tbody tr:nth-child(4) .btn", "采购"},
      {"free", nullptr, "#p-free .btn", "复制邀请链接"},
      {"linked", nullptr, "#p-linked .r-item:nth-child(1) .btn", "详情"},
      {"linked", nullptr, "#p-linked .r-item:nth-child(2) .btn", "暂停"},
      {"linked", nullptr, "#p-linked .btn", "📤 导出"},
      {"linked", nullptr, "#p-linked tbody a", "明细"},
      {"biz", nullptr, "#p-biz tbody tr:nth-child(1) .btn", "查看"},
      {"biz", nullptr, "#p-biz .btn", "AI 详情"},
      {"biz", nullptr, "#p-biz .btn", "💾 保存为模板"},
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
    wait_for_pending_tasks();
    EXPECT_EQ(state_of(section), before) << c.view << " " << c.text;
    if (c.edit) {
      EXPECT_EQ(value(c.edit), "9") << c.text;
    }
    EXPECT_EQ(current_url(), kConsole + "#" + c.view) << c.text;
  }
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_THAT(opened_urls(), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
