// The landing page in the real engine: its regions and the texts that carry its structure, the
// question toggles, where its links lead, and its two breakpoints.
#include <gtest/gtest.h>

#include "page_harness.h"

namespace tavix::test {
namespace {

class LandingPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    load("index.html");
  }

  // The distinct numbers of grid columns among the matched grids, e.g. "3" or "3,1".
  std::string column_counts(std::string_view selector) {
    return eval("[...new Set([...document.querySelectorAll('" + std::string(selector) +
                "')].map(e => getComputedStyle(e).gridTemplateColumns.split(' ').length))]"
                ".join(',')");
  }
  std::string open_questions() {
    return eval("[...document.querySelectorAll('.faq')].flatMap((e, i) => "
                "e.classList.contains('op') ? [i + 1] : []).join(',')");
  }
};

TEST_F(LandingPageTest, RegionsStandInOrderWithoutAnyScript) {
  EXPECT_EQ(eval("document.title"), "Korvane 智能获客系统 · 一个智能体，端到端跑完获客到成交");
  // The regions in order; those between header and footer stand in the main landmark.
  EXPECT_EQ(eval("[...document.body.children]"
                 ".flatMap(e => e.localName === 'main' ? [...e.children] : [e])"
                 ".map(e => e.tagName.toLowerCase() + "
                 "(e.id ? '#' + e.id : '.' + e.className.replace(/ /g, '.'))).join(' ')"),
            "header.site-hd section.hero div.trust section#pain section#how section#feat "
            "section#ind section#cmp section#term section#price section#faq section.sec "
            "footer.ft");
  EXPECT_EQ(eval<int>("document.querySelectorAll('script').length"), 0);
  // The card grids take their columns from inline style attributes.
  EXPECT_EQ(column_counts(".g-3"), "3");
  EXPECT_EQ(column_counts(".g-4"), "4");
}

TEST_F(LandingPageTest, TextsThatCarryTheStructure) {
  struct Case {
    const char* selector;
    const char* text;
  } cases[] = {
      {".nav a", "痛点 | 怎么跑 | 功能 | 行业方案 | 多端 | 定价 | 常见问题 | 下载与使用 | 免费注册"},
      {".hero h1", "TAVIX 引擎直接算出\n精准可用的线索"},
      {".hero-cta a", "🚀 免费注册，送 5,000 算力 | ⬇️ 下载客户端"},
      {".hero-num b", "≥85% | ¥1.07 | 10分钟 | 零"},
      {".dm-agent .step i", "✓ | ✓ | ✓ | 3"},
      {".eyebrow",
       "企业获客六大痛点 | 端到端获客流程 | 系统功能体系 | 四大行业深度适配 | 传统 vs Korvane | "
       "六端形态 · 一个账号打通 | 定价方案 | 常见问题"},
      {"#feat h2", "12 大功能模块\n覆盖获客全场景"},
      {".flow-s b",
       "TAVIX 匹配算线索 | 清洗与核验 | 人工验证有效性 | 方案与报价 | 签约与回款 | 复盘反哺引擎"},
      {".ind-c .hd b", "企业财税 | 教育培训 | 餐饮连锁 | 人力资源"},
      {".cmp th", "对比项 | 传统获客方式 | TAVIX 智能获客系统"},
      {".term b",
       "PC 网页版客户端 | macOS 桌面客户端 | 微信小程序 | 手机端使用指南 | H5 网页版 | "
       "TAVIX 获客引擎 | 企业官网"},
      {".price-c .nm", "体验版 | 成长版 | 旗舰版"},
      {".price-c .pr", "¥0 / 首月 | ¥999 / 月起 | ¥2,980 / 月起"},
      {".price-c .btn", "免费注册 | 立即开通 | 联系顾问"},
      {".price-c.hot .tag", "最受欢迎"},
      {".cta-band a", "🚀 免费注册，立即送 5,000 算力 | ⬇️ 查看下载方式"},
      {".ft-g h5", "产品 | 行业方案 | 支持"},
      {".ft-info .ft-line > :not(.ft-sep)",
       "© 2026 Korvane 智能获客系统 版权所有 | 技术支持：北京柯纬数智科技有限公司 | "
       "京ICP备2026031742号-1 | tavix.korvane.cn | "
       "合规说明：不使用 AI 自动外呼，不依赖外呼线路；线索经工商核验后由企业人工验证，"
       "符合《个人信息保护法》"},
      {"#ftDomain", "tavix.korvane.cn"},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(c.selector), c.text) << c.selector;

  struct Count {
    const char* selector;
    int count;
  } counts[] = {
      {"#pain .pain", 6}, {".flow-s", 6},          {"#feat .feat", 9}, {"#ind .ind-c", 4},
      {".cmp tbody tr", 11}, {"#term a.term", 7}, {"#price .price-c", 3}, {".faq", 7},
  };
  for (const Count& c : counts) {
    EXPECT_EQ(eval<int>("document.querySelectorAll('" + std::string(c.selector) + "').length"),
              c.count)
        << c.selector;
  }
  // The answer's prefix is generated, so it is no part of the card's text.
  EXPECT_EQ(eval("getComputedStyle(document.querySelector('.pain .a'), '::before').content"),
            "\"✅ AI 方案　\"");
  EXPECT_EQ(eval("document.querySelector('.pain .a').innerText.slice(0, 6)"), "TAVIX ");
}

TEST_F(LandingPageTest, QuestionsOpenAndCloseIndependently) {
  EXPECT_EQ(open_questions(), "1");
  EXPECT_EQ(eval("[...document.querySelectorAll('.faq .a')].map(a => getComputedStyle(a)"
                 ".display).join()"),
            "block,none,none,none,none,none,none");

  click(".faq:nth-child(2) .q");
  EXPECT_EQ(open_questions(), "1,2");
  // The arrow turns over a short transition; its end state is what a user is left with.
  EXPECT_TRUE(eval<bool>("var ar = document.querySelector('.faq:nth-child(2) .ar');"
                         "ar.getAnimations().forEach(a => a.finish());"
                         "getComputedStyle(ar).transform.startsWith('matrix(-1')"));

  click(".faq:nth-child(1) .a b");  // inside the text of an open answer
  EXPECT_EQ(open_questions(), "2");
  click(".faq:nth-child(2) .q");
  EXPECT_EQ(open_questions(), "");
  click(".faq:nth-child(7) .ar");
  EXPECT_EQ(open_questions(), "7");
  EXPECT_EQ(eval("getComputedStyle(document.querySelector('.faq:nth-child(7) .a')).display"),
            "block");
}

TEST_F(LandingPageTest, LinksLeadToTheirPages) {
  struct Case {
    const char* selector;
    const char* targets;
  } cases[] = {
      {".nav a",
       "#pain | #how | #feat | #ind | #term | #price | #faq | download.html | client/login.html"},
      {".hero-cta a", "client/login.html | download.html"},
      {"#term a.term",
       "client/dashboard.html | download.html | mobile/miniapp.html | mobile/android.html | "
       "mobile/h5.html | client/dashboard.html | client/login.html"},
      {".price-c .btn", "client/login.html | client/login.html | client/login.html"},
      {".cta-band a", "client/login.html | download.html"},
      {".ft-g a",
       "#feat | #how | #price | download.html | #ind | #ind | #ind | #ind | #faq | "
       "client/login.html | mobile/h5.html | mobile/miniapp.html"},
      {".ft-bt > a", "./index.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(hrefs(c.selector), c.targets) << c.selector;

  // Every link inside the window reaches a stored page, or a section of this one.
  for (const std::string& link : in_window_links()) {
    std::string path = link.substr(0, link.find('#'));
    EXPECT_TRUE(assets().get(path)) << link;
    if (path == "/index.html" && link.size() > path.size()) {
      EXPECT_TRUE(eval<bool>("!!document.getElementById('" + link.substr(path.size() + 1) + "')"))
          << link;
    }
  }
  EXPECT_FALSE(eval<bool>("[...document.links].some(a => a.hash === '#cmp')"));

  // The filing number leaves the window for the lookup site.
  expect_opens_outside(".ft-line a", "https://beian.miit.gov.cn/");

  click(".hero-cta .btn-ghost-w");
  EXPECT_TRUE(wait_for_page("/download.html"));
}

TEST_F(LandingPageTest, BreakpointsAt1100And760) {
  struct Case {
    int width;
    const char* nav;
    const char* hero;
    const char* flow;
    const char* arrow;
    const char* cards;  // the g-3 grids, then the g-4 grid
    const char* footer;
    const char* table_font;
  } cases[] = {
      {1101, "flex", "2", "6", "\"→\"", "3/4", "4", "14.5px"},
      {1100, "flex", "1", "3", "none", "3/4", "2", "14.5px"},
      {761, "flex", "1", "3", "none", "3/4", "2", "14.5px"},
      {760, "none", "1", "1", "none", "1/1", "1", "12px"},
  };
  for (const Case& c : cases) {
    set_window_size(c.width, 900);
    EXPECT_EQ(eval("getComputedStyle(document.querySelector('.nav')).display"), c.nav) << c.width;
    EXPECT_EQ(column_counts(".hero-in"), c.hero) << c.width;
    EXPECT_EQ(column_counts(".flow"), c.flow) << c.width;
    std::string arrow = eval(
        "(s => s.display === 'none' ? 'none' : s.content)"
        "(getComputedStyle(document.querySelector('.flow-s'), '::after'))");
    EXPECT_EQ(arrow, c.arrow) << c.width;
    EXPECT_EQ(column_counts(".g-3") + "/" + column_counts(".g-4"), c.cards) << c.width;
    EXPECT_EQ(column_counts(".ft-g"), c.footer) << c.width;
    EXPECT_EQ(eval("getComputedStyle(document.querySelector('.cmp td')).fontSize"), c.table_font)
        << c.width;
    // Nothing pushes the page sideways; the comparison table scrolls inside its wrapper.
    EXPECT_EQ(eval<int>("document.documentElement.scrollWidth"), c.width) << c.width;
    // The last step card never shows an arrow.
    EXPECT_EQ(eval("getComputedStyle(document.querySelector('.flow-s:last-child'), '::after')"
                   ".content"),
              "none")
        << c.width;
  }
}

}  // namespace
}  // namespace tavix::test
