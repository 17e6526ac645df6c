// The console's buttons that answer with a message, in the real engine: what each says, the
// figures they write or leave, and what they keep of what was entered.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "console_fixture.h"

namespace tavix::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr const char* kPaidMessage =
    "✅ 充值成功！\n\n到账算力：20,000 点\n支付金额：¥200.00\n支付方式：对公转账\n\n"
    "当前算力余额：52,680 点\n\n增值税专用发票将于 3 个工作日内开具。";

constexpr const char* kClaimMessage =
    "🎁 成功领取今日免费额度！\n\n已领取 28 条免费线索，已自动进入 CRM 待验证池，TAVIX "
    "引擎将按 A/B/C 分级推送给团队人工验证。";

// The "|" of the industry line has an ideographic space on each side.
constexpr const char* kMatchMessage =
    "⚡ 精准对接任务已启动！\n\n行业：企业财税\u3000|\u3000区域：北京\n"
    "时间：2026-10-17 至 2026-10-31\n\n本轮将消耗算力约 1,900 点（≈ ¥19.0）\n"
    "预计产出 1,426 条有效线索、成交 42 单、ROI 约 1:9.2\n\n"
    "已从剩余算力中冻结该额度，任务结束后按实际消耗结算。人工验证环节不消耗算力。";

class ConsoleMessagesTest : public ConsoleTest {
 protected:
  // "<top bar> | <first figure of the recharge view>", e.g. "32,680 | 32,680 点".
  std::string balance() { return texts("#creditTop, #p-pay .stat.acc-ai .val"); }
};

// Where the user is in the console, as a script expression: the view on screen, its title and
// how far it is scrolled.
constexpr const char* kWhere =
    "[...document.querySelectorAll('#viewMain > section')].filter(s => s.getClientRects().length)"
    "    .map(s => s.id).join() + ' ' + document.getElementById('pgName').textContent + ' @' +"
    "    document.getElementById('viewMain').scrollTop";

// Every message opens over the view the user was on, as they left it, with whatever the button
// does before its message already done: the user reads the message over the page.
TEST_F(ConsoleMessagesTest, EveryMessageOpensOverThePageAsTheButtonLeftIt) {
  struct Case {
    const char* view;
    std::function<void()> before;  // what the user does first
    const char* candidates;
    const char* text;  // of the button that opens the message
    const char* look;  // what the page shows, as a script expression
    const char* shown;
  };
  auto blank_estimate = [&] {
    eval("costTotal.textContent = ''; costTag.textContent = ''");
  };
  const char* estimate = "costTotal.textContent + ' | ' + costTag.textContent";
  const char* quota = "document.querySelector('#p-free .page-hd .tag').textContent";
  const Case cases[] = {
      {"auto", [&] { click_text("#p-auto .run-panel .btn", "⏸ 暂停"); }, "#p-auto .run-panel .btn",
       "▶ 运行中…", "document.querySelector('#p-auto .run-panel .btn-ghost').textContent",
       "已暂停"},
      {"auto", nullptr, "#p-auto .btn", "⚡ 一键启动全流程", "''", ""},
      {"svc", [&] { click("#p-svc .switch"); }, "#p-svc .btn", "保存配置",
       "document.querySelector('#p-svc .switch input').checked", "false"},
      {"free", nullptr, "#p-free .page-hd .btn", "🎁 一键领取今日额度", quota, "今日已领 22 / 50 条"},
      {"free", nullptr, "#p-free .res-card.free:nth-child(4) .btn", "立即领取", quota,
       "今日已领 22 / 50 条"},
      {"free", nullptr, "#p-free .btn", "开启托管", quota, "今日已领 22 / 50 条"},
      {"biz", blank_estimate, "#p-biz .page-hd .btn", "⚡ 精准对接并开始消耗算力", estimate,
       "1,900 点 ≈ ¥19.0 | 预计 1,900 点"},
      {"biz", blank_estimate, "#p-biz .btn", "🔄 重新测算", estimate,
       "1,900 点 ≈ ¥19.0 | 预计 1,900 点"},
      {"biz", blank_estimate, "#p-biz .card .btn", "⚡ 精准对接并开始消耗算力", estimate,
       "1,900 点 ≈ ¥19.0 | 预计 1,900 点"},
      {"auto-cfg", [&] { type_into("#cfgBudget", "7"); }, "#p-auto-cfg .page-hd .btn",
       "保存设置", "cfgBudget.value", "7"},
      {"pay", nullptr, "#payPlan .btn", "立即充值 ¥200",
       "creditTop.textContent + ' | ' +"
       " document.querySelector('#p-pay .stat.acc-ai .val').textContent",
       "52,680 | 52,680 点"},
      {"pay", [&] { click("#payTabs .pick:nth-child(4)"); type_into("#invBank", "7"); },
       "#payInvoice .btn", "申请开票", "invBank.value + ' ' + payInvoice.getClientRects().length",
       "7 1"},
      {"acct", [&] { type_into("#acctContact", "7"); }, "#p-acct .btn", "保存修改",
       "acctContact.value", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + ": " + c.text);
    open(c.view);
    if (c.before) c.before();
    const size_t shown = alerts().size();
    const Looks looks = click_text_looking(
        c.candidates, c.text, std::string(kWhere) + " + '\\n' + (" + c.look + ")");
    ASSERT_EQ(alerts().size(), shown + 1) << "no message";
    const std::string where = looks.before.substr(0, looks.before.find('\n'));
    EXPECT_THAT(looks.behind, ElementsAre(where + "\n" + c.shown));
  }
}

TEST_F(ConsoleMessagesTest, TypicalRoadTopsUpToTheSameBalanceWhateverWasChosen) {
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

TEST_F(ConsoleMessagesTest, SaveButtonsConfirmAndKeepWhatWasEntered) {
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

TEST_F(ConsoleMessagesTest, EveryClaimButtonShowsTheSameMessageAndTheQuotaStays) {
  load("client/dashboard.html#free");
  const std::string progress = ".card .card-bd";
  std::string before = html("#p-free");

  click_text("#p-free .page-hd .btn", "🎁 一键领取今日额度");
  for (int card = 1; card <= 4; ++card) {
    click_text("#p-free .res-card.free:nth-child(" + std::to_string(card) + ") .btn",
               "立即领取");
  }
  click_text("#p-free .page-hd .btn", "🎁 一键领取今日额度");

  EXPECT_THAT(alerts(), SizeIs(6));
  EXPECT_THAT(alerts(), Each(kClaimMessage));
  EXPECT_EQ(html("#p-free"), before);
  EXPECT_EQ(texts("#p-free .page-hd .tag"), "今日已领 22 / 50 条");
  EXPECT_EQ(texts("#p-free " + progress + " .row-b.mt8 span"),
            "已领 22 条 | 剩余 28 条 | 明日 00:00 重置");
  EXPECT_EQ(eval("document.querySelector('#p-free .bar > i').style.width"), "44%");
}

TEST_F(ConsoleMessagesTest, ConfirmationButtonsShowTheirMessageWhateverTheControlsHold) {
  load("client/dashboard.html#svc");
  // Change every setting first: a switch off, other options, a typed exclusion.
  click("#p-svc .switch");
  eval("document.getElementById('svcSource').selectedIndex = 2;"
       "document.getElementById('svcDedup').selectedIndex = 1;"
       "document.getElementById('svcExclude').value = '连锁黑名单'");
  std::string settings =
      "[].map.call(document.querySelectorAll('#p-svc .switch input'), function (i) {"
      "  return i.checked; }).join() + ' ' +"
      " document.getElementById('svcSource').selectedIndex +"
      " document.getElementById('svcDedup').selectedIndex + ' ' +"
      " document.getElementById('svcExclude').value";
  ASSERT_EQ(eval(settings), "false,true,true 21 连锁黑名单");

  click_text("#p-svc .btn", "保存配置");
  EXPECT_EQ(eval(settings), "false,true,true 21 连锁黑名单");

  show("free");
  click_text("#p-free .btn", "开启托管");

  EXPECT_THAT(alerts(), ElementsAre("✅ 配置已保存，下次任务自动生效", "✅ 已开启 AI 智能分配"));
}

TEST_F(ConsoleMessagesTest, EstimateButtonsWriteTheFixedFiguresWhateverTheInputs) {
  load("client/dashboard.html#biz");
  // Switch off every industry, pick other types and regions, other dates and limits, and
  // tick the unticked rows. A click turns one industry off: no more clicks than industries.
  const std::string industries = "#p-biz .fs-grp:nth-child(1) .fs-i";
  const std::string industries_on = industries + ".on";
  const int chips = eval<int>("document.querySelectorAll('" + industries + "').length");
  for (int clicks = 0; clicks < chips && !texts(industries_on).empty(); ++clicks) {
    click(industries_on);
  }
  ASSERT_EQ(texts(industries_on), "") << "still on after " << chips << " clicks";
  click_text("#p-biz .fs-i", "税务稽查风险");
  click_text("#p-biz .fs-i", "海淀区");
  click_text("#p-biz .fs-i", "北京 · 全域");
  eval("document.getElementById('bizFrom').value = '2026-11-01';"
       "document.getElementById('bizTo').value = '2026-12-31';"
       "document.getElementById('bizCap').selectedIndex = 3;"
       "document.getElementById('bizBudget').value = '100';"
       "document.getElementById('bizCapital').selectedIndex = 3");
  for (int row = 4; row <= 6; ++row)
    click("#p-biz tbody tr:nth-child(" + std::to_string(row) + ") input");
  // The page shows the estimate from the start: blank both figures so that only a write by
  // the estimate can bring them back.
  eval("document.getElementById('costTotal').textContent = '';"
       "document.getElementById('costTag').textContent = ''");

  click_text("#p-biz .page-hd .btn", "⚡ 精准对接并开始消耗算力");
  EXPECT_EQ(texts("#costTotal"), "1,900 点 ≈ ¥19.0");
  EXPECT_EQ(texts("#costTag"), "预计 1,900 点");
  click_text("#p-biz .btn", "🔄 重新测算");
  click_text("#p-biz .card .btn", "⚡ 精准对接并开始消耗算力");

  EXPECT_THAT(alerts(), ElementsAre(kMatchMessage, kMatchMessage, kMatchMessage));
  EXPECT_EQ(texts("#costTotal"), "1,900 点 ≈ ¥19.0");
  EXPECT_EQ(texts("#costTag"), "预计 1,900 点");
  EXPECT_EQ(texts("#creditTop"), "32,680");
  EXPECT_EQ(texts("#p-biz tbody td:nth-child(6)"), "1,240 | 1,073 | 786 | - | - | -");
  EXPECT_EQ(eval("document.getElementById('bizFrom').value"), "2026-11-01");
}

}  // namespace
}  // namespace tavix::test
