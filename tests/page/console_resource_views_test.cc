// The console's resource views (library, service centre, market, free zone, linked resources)
// and its opportunity search in the real engine: where their buttons lead, their messages and
// the two figures the estimate writes, the controls that must do nothing, the state that lasts
// while the page lives, their layout at the console's one breakpoint, and the accessible names
// of the console's fields.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/page_bridge.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kClaimMessage =
    "🎁 成功领取今日免费额度！\n\n已领取 28 条免费线索，已自动进入 CRM 待验证池，TAVIX "
    "引擎将按 A/B/C 分级推送给团队人工验证。";

// The "|" of the industry line has an ideographic space on each side.
constexpr const char* kRunMessage =
    "⚡ 精准对接任务已启动！\n\n行业：企业财税\u3000|\u3000区域：北京\n"
    "时间：2026-10-17 至 2026-10-31\n\n本轮将消耗算力约 1,900 点（≈ ¥19.0）\n"
    "预计产出 1,426 条有效线索、成交 42 单、ROI 约 1:9.2\n\n"
    "已从剩余算力中冻结该额度，任务结束后按实际消耗结算。人工验证环节不消耗算力。";

class ResourceViewsTest : public PageTest {
 protected:
  // "<section on screen> | <title>", e.g. "p-pay | 充值算力".
  std::string shown() {
    return eval(
        "[[].filter.call(document.querySelectorAll('#viewMain > section'), function (s) {"
        "   return getComputedStyle(s).display !== 'none';"
        " }).map(function (s) { return s.id; }).join(),"
        " document.getElementById('pgName').textContent].join(' | ')");
  }

  std::string html(const std::string& selector) {
    return eval("document.querySelector(" + json_string(selector) + ").innerHTML");
  }

  // The text content of every element `selector` matches, trimmed and joined by " | ": a filter
  // item's count sits on a line of its own, which the rendered text would show as a line break.
  std::string contents(const std::string& selector) {
    return eval("[...document.querySelectorAll(" + json_string(selector) + ")]"
                "    .map(e => e.textContent.trim()).join(' | ')");
  }

  // The chosen chips of the library, the market and the linked resources, in that order.
  std::string chosen_chips() {
    return texts("#p-lib .pick.on, #p-mkt .pick.on, #p-linked .pick.on");
  }
};

TEST_F(ResourceViewsTest, ViewButtonsLeadToTheirViewsAtTheTop) {
  struct Case {
    const char* from;
    const char* candidates;
    const char* label;
    const char* to;
    const char* title;
  };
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
    click(std::string(".nav-i[data-p='") + c.from + "']");
    eval("document.getElementById('viewMain').scrollTop = 100000");
    ASSERT_GT(eval<int>("document.getElementById('viewMain').scrollTop"), 0) << c.label;
    click_text(c.candidates, c.label);
    EXPECT_EQ(shown(), "p-" + to + " | " + c.title) << c.from << " " << c.label;
    EXPECT_EQ(eval<int>("document.getElementById('viewMain').scrollTop"), 0) << c.label;
    EXPECT_EQ(current_url(), kConsole + "#" + to) << c.label;
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ResourceViewsTest, ControlsWithoutActionDoNothing) {
  struct Case {
    const char* view;
    const char* candidates;
    const char* label;
  };
  const Case cases[] = {
      {"lib", "#p-lib .btn", "📤 导出资源清单"},
      {"lib", "#p-lib h4", "新注册企业线索包 · 2026Q4"},  // the card itself
      {"svc", "#p-svc .agent-card b", "TAVIX 获客引擎"},
      {"svc", "#p-svc .btn", "＋ 新增话术"},
      {"mkt", "#p-mkt .btn", "📋 我的采购单"},
      {"mkt", "#p-mkt .res-card:nth-child(1) .btn", "采购"},
      {"mkt", "#p-mkt .res-card .btn", "AI 采购"},
      {"mkt", "#p-mkt tbody tr:nth-child(4) .btn", "采购"},
      {"free", "#p-free .btn", "复制邀请链接"},
      {"linked", "#p-linked .r-item:nth-child(1) .btn", "详情"},
      {"linked", "#p-linked .r-item:nth-child(2) .btn", "暂停"},
      {"linked", "#p-linked .btn", "📤 导出"},
      {"linked", "#p-linked tbody a", "明细"},
      {"biz", "#p-biz tbody tr:nth-child(1) .btn", "查看"},
      {"biz", "#p-biz .btn", "AI 详情"},
      {"biz", "#p-biz .btn", "💾 保存为模板"},
  };
  for (const Case& c : cases) {
    std::string view = c.view;
    load("client/dashboard.html#" + view);
    std::string before = html("#p-" + view);
    click_text(c.candidates, c.label);
    EXPECT_EQ(current_url(), kConsole + "#" + view) << c.label;
    EXPECT_EQ(html("#p-" + view), before) << c.label;
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ResourceViewsTest, EveryClaimButtonShowsTheSameMessageAndTheQuotaStays) {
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

TEST_F(ResourceViewsTest, ConfirmationButtonsShowTheirMessageWhateverTheControlsHold) {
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

  click(".nav-i[data-p='free']");
  click_text("#p-free .btn", "开启托管");

  EXPECT_THAT(alerts(), ElementsAre("✅ 配置已保存，下次任务自动生效", "✅ 已开启 AI 智能分配"));
}

TEST_F(ResourceViewsTest, EstimateButtonsWriteTheFixedFiguresWhateverTheInputs) {
  load("client/dashboard.html#biz");
  // Switch off every industry, pick other types and regions, other dates and limits, and
  // tick the unticked rows.
  while (eval<int>("document.querySelectorAll('#p-biz .fs-grp:nth-child(1) .fs-i.on').length"))
    click("#p-biz .fs-grp:nth-child(1) .fs-i.on");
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

  EXPECT_THAT(alerts(), ElementsAre(kRunMessage, kRunMessage, kRunMessage));
  EXPECT_EQ(texts("#costTotal"), "1,900 点 ≈ ¥19.0");
  EXPECT_EQ(texts("#costTag"), "预计 1,900 点");
  EXPECT_EQ(texts("#creditTop"), "32,680");
  EXPECT_EQ(texts("#p-biz tbody td:nth-child(6)"), "1,240 | 1,073 | 786 | - | - | -");
  EXPECT_EQ(eval("document.getElementById('bizFrom').value"), "2026-11-01");
}

TEST_F(ResourceViewsTest, FilterItemsAndTableCheckboxesChangeOnlyThemselves) {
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

TEST_F(ResourceViewsTest, ChipsMoveOnlyTheirOwnHighlight) {
  load("client/dashboard.html#lib");
  const std::string at_load = "全部资源 | 全部资源 | 全部";  // lib, mkt, linked
  ASSERT_EQ(chosen_chips(), at_load);

  click_text("#p-lib .pick", "线索额度包");
  EXPECT_EQ(chosen_chips(), "线索额度包 | 全部资源 | 全部");
  click_text("#p-lib .pick", "线索额度包");  // choosing it again keeps it chosen
  EXPECT_EQ(chosen_chips(), "线索额度包 | 全部资源 | 全部");
  EXPECT_EQ(eval<int>("[].filter.call(document.querySelectorAll('#p-lib .res-card'),"
                      "    function (c) { return c.offsetHeight > 0; }).length"),
            6);

  click(".nav-i[data-p='mkt']");
  click_text("#p-mkt .pick", "🔥 智能推荐");
  click(".nav-i[data-p='linked']");
  click_text("#p-linked .pick", "已暂停");
  EXPECT_EQ(chosen_chips(), "线索额度包 | 🔥 智能推荐 | 已暂停");
  EXPECT_EQ(eval<int>("[].filter.call(document.querySelectorAll("
                      "    '#p-linked .r-item, #p-linked tbody tr'),"
                      "    function (c) { return c.offsetHeight > 0; }).length"),
            3 + 5);
}

TEST_F(ResourceViewsTest, ChangesLastAcrossViewsAndAreLostOnReload) {
  const std::string enable = "#p-lib .res-card:nth-child(4) .btn";
  load("client/dashboard.html#lib");
  ASSERT_EQ(texts(enable), "启用对接");
  click(enable);
  EXPECT_EQ(texts(enable), "启用中…");
  click(enable);
  EXPECT_EQ(texts(enable), "启用中…");
  EXPECT_EQ(texts("#p-lib .res-card:nth-child(4) .rc-top .tag"), "未启用");
  click_text("#p-lib .pick", "行业数据库");

  click(".nav-i[data-p='svc']");
  click("#p-svc .switch");
  eval("document.getElementById('svcExclude').value = '已合作客户'");
  click(".nav-i[data-p='biz']");
  click_text("#p-biz .fs-i", "昌平区");
  eval("document.getElementById('bizTo').value = '2026-11-30'");

  const std::string state =
      "[document.querySelector('" + enable + "').textContent,"
      " [].map.call(document.querySelectorAll("
      "     '#p-lib .pick.on, #p-mkt .pick.on, #p-linked .pick.on, #p-biz .fs-i.on'),"
      "   function (e) { return e.textContent; }).join('/'),"
      " document.querySelector('#p-svc .switch input').checked,"
      " document.getElementById('svcExclude').value,"
      " document.getElementById('bizTo').value].join(' | ')";
  const std::string changed =
      "启用中… | 行业数据库/全部资源/全部/💰 企业财税 12.8万/新注册企业/北京 · 全域/昌平区 | "
      "false | 已合作客户 | 2026-11-30";
  EXPECT_EQ(eval(state), changed);

  click(".nav-i[data-p='home']");
  click(".nav-i[data-p='lib']");
  EXPECT_EQ(eval(state), changed);

  // A fresh load of the console (here on another view) starts from the markup again.
  load("client/dashboard.html#svc");
  EXPECT_EQ(eval(state),
            "启用对接 | 全部资源/全部资源/全部/💰 企业财税 12.8万/新注册企业/北京 · 全域 | "
            "true |  | 2026-10-31");
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ResourceViewsTest, FourFigureRowsHalveAtTheBreakpointAndOtherGridsStay) {
  struct Case {
    int width;
    int figures;
  };
  for (const Case& c : {Case{1401, 4}, Case{1400, 2}, Case{1280, 2}}) {
    set_window_size(c.width, 900);
    load("client/dashboard.html#lib");
    EXPECT_EQ(columns("#p-lib .g-4"), c.figures) << c.width;
    EXPECT_EQ(columns("#p-lib .g-3"), 3) << c.width;
    click(".nav-i[data-p='svc']");
    EXPECT_EQ(columns("#p-svc .g-3"), 3) << c.width;
    EXPECT_EQ(columns("#p-svc .g-2"), 2) << c.width;
    click(".nav-i[data-p='linked']");
    EXPECT_EQ(columns("#p-linked .g-4"), c.figures) << c.width;
  }
}

TEST_F(ResourceViewsTest, FreeProgressBlockKeepsItsWidthAndTheRestWrapsBelow) {
  load("client/dashboard.html#free");
  const std::string row = "#p-free .card .row-b.wrap";
  const std::string block = row + " > div:first-child";
  const std::string figures = row + " > .row";
  // One line while there is room: the figures stand right of the block.
  EXPECT_GE(box(figures, "left"), box(block, "right"));

  // Narrower cards: the figures go below the block, which keeps at least 240px even where
  // the card's body (the card less 46px of padding and border) is narrower than that.
  for (int card : {400, 260}) {
    eval("document.querySelector('#p-free .card').style.width = '" + std::to_string(card) +
         "px'");
    EXPECT_GE(box(block, "width"), 240) << card;
    EXPECT_GE(box(figures, "top"), box(block, "bottom")) << card;
  }
  EXPECT_EQ(box(block, "width"), 240);
}

TEST_F(ResourceViewsTest, SplitPanelKeepsItsFilterColumnAndMinimumHeight) {
  for (int width : {1440, 1280}) {
    set_window_size(width, 900);
    load("client/dashboard.html#biz");
    EXPECT_EQ(box("#p-biz .filter-side", "width"), 224) << width;
    EXPECT_EQ(box("#p-biz .split-main", "left"), box("#p-biz .filter-side", "right")) << width;
    EXPECT_EQ(box("#p-biz .split-main", "right") + 1, box("#p-biz .split", "right")) << width;
    EXPECT_GE(box("#p-biz .split", "height"), 520) << width;
    // Neither column scrolls: the panel grows with the taller one.
    EXPECT_EQ(eval<bool>("(function (m) { return m.scrollHeight <= m.clientHeight; })"
                         "(document.querySelector('#p-biz .split-main'))"),
              true)
        << width;
  }
}

TEST_F(ResourceViewsTest, EveryFieldOfTheConsoleHasAnAccessibleName) {
  // Named by a visible label tied to it, or by an aria-label (or labelling element) carrying
  // the label's text; a switch's own label holds only its slider and names nothing.
  load("client/dashboard.html");
  const std::string fields = "document.querySelectorAll('#viewMain select, #viewMain input')";
  EXPECT_GE(eval<int>(fields + ".length"), 27);
  std::string unnamed = eval(
      "[].filter.call(" + fields + ", function (c) {"
      "  var named = [].some.call(c.labels || [], function (l) {"
      "    return l.textContent.trim() !== '';"
      "  });"
      "  var by = (c.getAttribute('aria-labelledby') || '').split(' ').filter(Boolean);"
      "  return !named && !(c.getAttribute('aria-label') || '').trim() &&"
      "      !by.some(function (id) {"
      "        var e = document.getElementById(id);"
      "        return e && e.textContent.trim() !== '';"
      "      });"
      "}).map(function (c) { return c.closest('section').id + ' ' + c.outerHTML; })"
      ".join('\\n')");
  EXPECT_EQ(unnamed, "");
  EXPECT_EQ(eval("document.getElementById('autoCity').labels[0].textContent"),
            "获客城市 / 区域");
  EXPECT_EQ(eval("document.getElementById('bizFrom').labels[0].textContent"), "开始时间*");
}

}  // namespace
}  // namespace tavix::test
