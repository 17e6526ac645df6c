// The three mobile pages (H5, Android, mini-program) in the real engine: their messages, their
// entries into the console's views, their breakpoints, and the landing page's ways to them.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/page_bridge.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Compared for exact equality with document.title, both when the page is loaded directly and when
// the landing page leads to it, so a change to a page's title has to be made here too.
constexpr const char* kH5Title = "H5 网页版 · Korvane 智能获客系统";
constexpr const char* kAndroidTitle = "下载安卓 APP · Korvane 智能获客系统";
constexpr const char* kMiniProgramTitle = "微信小程序 · Korvane 智能获客系统";

// `label` is a link's whole trimmed text, icon included, and must fit exactly one candidate.
// `text` is the message the click must raise; in the lead table it is a template still holding {}.
struct Message {
  const char* label;
  const char* text;
};

// `view` stands for two things in the console: "lib" is checked as the section id "p-lib" and as
// the fragment "#lib".
struct ConsoleLink {
  const char* anchors;
  const char* label;
  const char* view;
};

class MobilePageTest : public PageTest {
 protected:
  // Waits for the document that a click leads to; generous, as the machine may be busy.
  bool arrived(const std::string& condition) {
    // The condition is joined with && as it stands, so one that uses || needs its own parentheses.
    // A timeout is already recorded as a failure by wait_for, before false comes back.
    return wait_for(condition + " && document.readyState === 'complete'", milliseconds(15000));
  }

  // From `page`, each link leads to the console showing the view it names, and only that one.
  void expect_console_views(const char* page, const std::vector<ConsoleLink>& links) {
    for (const ConsoleLink& link : links) {
      // Loaded afresh for each link, since the previous click left the window on the console.
      load(page);
      click_text(link.anchors, link.label);
      ASSERT_TRUE(wait_for_page("/client/dashboard.html")) << link.label;
      // The ids of all the sections that are on are joined with commas, so one comparison covers
      // both mistakes: two views showing would read "p-lib,p-crm", and none would read as empty.
      EXPECT_EQ(eval("Array.prototype.map.call(document.querySelectorAll('.page.on'),"
                     "    function (s) { return s.id; }).join()"),
                std::string("p-") + link.view)
          << link.anchors << " " << link.label;
      EXPECT_EQ(eval("location.hash"), std::string("#") + link.view) << link.label;
    }
    // Loading does not clear the record of opened addresses, only the set-up of a test does, so
    // one look here covers every link above.
    EXPECT_THAT(opened_urls(), IsEmpty());
  }
};

TEST_F(MobilePageTest, EachPageLoadsUnderThePolicy) {
  // Each page, and one of the inline styles it relies on, applied rather than dropped.
  struct Page {
    const char* path;
    const char* title;
    const char* styled;
    const char* property;
    const char* value;
  };
  // The type is spelled out in each entry because a range-for over a braced list must deduce its
  // element type.
  for (const Page& page : {
           Page{"mobile/h5.html", kH5Title, ".m-note .steps div:nth-child(4) i",
                "background-color", "rgb(251, 191, 36)"},
           Page{"mobile/android.html", kAndroidTitle, "header", "position", "sticky"},
           Page{"mobile/miniapp.html", kMiniProgramTitle, ".wx-lead .tag", "height", "18px"},
       }) {
    load(page.path);
    EXPECT_EQ(eval("document.title"), page.title) << page.path;
    // Computed values come back in resolved form, so a colour has to be listed as rgb(...) however
    // the page writes it.
    EXPECT_EQ(eval("getComputedStyle(document.querySelector(" + json_string(page.styled) +
                   ")).getPropertyValue(" + json_string(page.property) + ")"),
              page.value)
        << page.path;
  }
  // The Android page offers no file and answers nothing: every entry is a plain link.
  load("mobile/android.html");
  EXPECT_EQ(eval<int>("document.querySelectorAll('[onclick], [download]').length"), 0);
  // typeof gives "undefined" for a name never declared, where reading the name directly would
  // throw and fail the script.
  EXPECT_EQ(eval("typeof ag"), "undefined");
}

TEST_F(MobilePageTest, H5ShortcutsAndLeadActionsShowTheirMessages) {
  const Message shortcuts[] = {
      {"⚡一键获客", "🤖 已启动一键获客，TAVIX 引擎开始算线索"},
      {"🎁免费领", "🤖 已领取今日免费额度 28 条，已自动进 CRM 待验证池"},
      {"📦线索额度", "🤖 剩余线索额度 1,284 条，可继续充值"},
      {"🔮充算力", "🤖 算力余额 32,680 点，够跑约 200 条完整链路"},
  };
  // Each lead's message names the contact ({}) exactly as its row shows the name.
  const Message leads[] = {
      {"标记有效 · 无效", "🤖 {}：可标记有效 / 无效"},
      {"立即验证 →", "🤖 打开 {} 线索详情，记录验证结果"},
      {"推送方案 →", "🤖 正在向 {} 推送报价方案 ..."},
      {"明日重试 →", "🤖 {} 已排入明日重试队列"},
  };
  load("mobile/h5.html");
  std::vector<std::string> expected;
  // Each message opens over the page where the user clicked.
  for (const Message& m : shortcuts) {
    // The same expression is read just before the click and again behind each message. Matching a
    // list of one element therefore also proves that the click raised exactly one message.
    const Looks looks = click_text_looking(".m-btn a", m.label, kWhereOnPage);
    EXPECT_THAT(looks.behind, ElementsAre(looks.before)) << m.label;
    expected.push_back(m.text);
  }
  for (const Message& m : leads) {
    std::string text = m.text;
    // Every template must contain {}: without it find returns npos and replace throws. The name is
    // taken untrimmed from the row whose first link reads the label, so stray spaces in the row
    // would have to appear in the message as well.
    text.replace(text.find("{}"), 2,
                 eval("[...document.querySelectorAll('.m-lead')].find(lead =>"
                      "    lead.querySelector('a').textContent.trim() === " + json_string(m.label) +
                      ").querySelector('.nm').textContent"));
    expected.push_back(text);
    const Looks looks = click_text_looking(".m-lead a", m.label, kWhereOnPage);
    EXPECT_THAT(looks.behind, ElementsAre(looks.before)) << m.label;
  }
  // Messages pile up in click order from the start of the test, so `expected` has to be filled in
  // the order of the clicks: shortcuts first, then leads.
  EXPECT_THAT(alerts(), ElementsAreArray(expected));
  // The clicks are not cancelled: the page follows "#" and stays where it is.
  EXPECT_EQ(current_url(), "app://localhost/mobile/h5.html#");
}

TEST_F(MobilePageTest, MiniProgramTilesShowTheirShorterMessagesAndLeadLabelsAreInert) {
  const Message tiles[] = {
      {"⚡一键获客", "🤖 已启动一键获客，TAVIX 引擎开始算线索"},
      {"🎁免费领", "🤖 已领取今日 28 条免费线索"},
      {"📦线索额度", "🤖 剩余线索额度 1,284 条，可继续充值"},
      {"🔮充算力", "🤖 算力余额 32,680 点"},
  };
  load("mobile/miniapp.html");
  std::vector<std::string> expected;
  for (const Message& m : tiles) {
    const Looks looks = click_text_looking(".wx-grid a", m.label, kWhereOnPage);
    EXPECT_THAT(looks.behind, ElementsAre(looks.before)) << m.label;
    expected.push_back(m.text);
  }
  EXPECT_THAT(alerts(), ElementsAreArray(expected));

  for (const char* label : {"标记有效 · 标记无效", "立即验证", "推送方案", "明日重试"}) {
    click_text(".wx-lead span", label);
  }
  // Nothing is expected to happen, so there is no condition to wait for. Letting the page settle
  // gives a late message or navigation time to show up before the checks.
  wait_for_pending_tasks();
  // The contents were compared above; an unchanged count is enough to show that the labels added
  // nothing. The "#" in the address below was left by the tiles.
  EXPECT_EQ(alerts().size(), expected.size());
  EXPECT_EQ(current_url(), "app://localhost/mobile/miniapp.html#");
}

TEST_F(MobilePageTest, H5LinksOpenTheConsoleOnTheirViews) {
  expect_console_views("mobile/h5.html", {{".m-btn a", "📋资源库", "lib"},
                                          {".m-btn a", "🛒市场", "mkt"},
                                          {".m-btn a", "🎯找商机", "biz"},
                                          {".m-btn a", "📊CRM", "crm"},
                                          {".ph-nav a", "⚡一键获客", "auto"},
                                          {".ph-nav a", "📋验证台", "crm"},
                                          {".ph-nav a", "💳充值", "pay"}});
  // The current entry of the bottom bar is not a link.
  load("mobile/h5.html");
  // The address checked below has no "#", so this entry does not even follow an empty fragment, as
  // the shortcuts do.
  click_text(".ph-nav a", "📊工作台");
  wait_for_pending_tasks();
  EXPECT_EQ(current_url(), "app://localhost/mobile/h5.html");
}

TEST_F(MobilePageTest, MiniProgramLinksOpenTheConsoleOnTheirViews) {
  expect_console_views("mobile/miniapp.html", {{".wx-grid a", "📋资源库", "lib"},
                                               {".wx-grid a", "🛒市场", "mkt"},
                                               {".wx-grid a", "🎯找商机", "biz"},
                                               {".wx-grid a", "📊CRM", "crm"},
                                               {".wx-tabbar a", "⚡一键获客", "auto"},
                                               {".wx-tabbar a", "📋验证台", "crm"},
                                               {".wx-tabbar a", "💳充值", "pay"}});
  load("mobile/miniapp.html");
  click_text(".wx-tabbar a", "📊工作台");
  wait_for_pending_tasks();
  EXPECT_EQ(current_url(), "app://localhost/mobile/miniapp.html");
}

TEST_F(MobilePageTest, H5FrameFillsNarrowViewportsAndStaysCentredAt420) {
  load("mobile/h5.html");
  for (int width : {360, 419, 420, 421, 800, 1440}) {
    set_window_size(width, 900);
    // clientWidth leaves out a classic scrollbar, so it can be less than the window's width. At a
    // viewport of 800 the frame is 420 wide with its left edge at 190; at 360 it is 360 wide and
    // starts at 0.
    double viewport = eval<double>("document.documentElement.clientWidth");
    double expected = std::min(viewport, 420.0);
    EXPECT_DOUBLE_EQ(box(".phone", "width"), expected) << width;
    EXPECT_NEAR(box(".phone", "left"), (viewport - expected) / 2, 0.5) << width;
  }
}

TEST_F(MobilePageTest, MiniProgramPhoneStopsStickingAndCentresAt900) {
  // Loaded once: the resizing alone must carry the page across the breakpoint.
  load("mobile/miniapp.html");
  set_window_size(901, 900);
  EXPECT_EQ(eval("getComputedStyle(document.querySelector('.wx-phone')).position"), "sticky");
  EXPECT_EQ(columns(".wx-frame"), 2);
  EXPECT_GT(box(".info", "left"), box(".wx-phone", "right"));

  set_window_size(900, 900);
  EXPECT_EQ(eval("getComputedStyle(document.querySelector('.wx-phone')).position"), "static");
  EXPECT_EQ(columns(".wx-frame"), 1);
  // Left plus right is twice an element's centre, so a tolerance of 1 lets the centres differ by
  // half a pixel.
  EXPECT_NEAR(box(".wx-phone", "left") + box(".wx-phone", "right"),
              box(".wx-frame", "left") + box(".wx-frame", "right"), 1);
  EXPECT_GE(box(".info", "top"), box(".wx-phone", "bottom"));
}

TEST_F(MobilePageTest, AndroidGridsStackInOneColumnAt960) {
  struct Case {
    int width;
    int hero, features, steps;
  };
  load("mobile/android.html");
  // 961 and 960 are the two sides of the breakpoint. The stacked case must stay last, as the check
  // after the loop relies on the window still being 960 wide.
  for (const Case& c : {Case{1440, 2, 3, 4}, Case{961, 2, 3, 4}, Case{960, 1, 1, 1}}) {
    set_window_size(c.width, 900);
    EXPECT_EQ(columns(".ap-hero .in"), c.hero) << c.width;
    EXPECT_EQ(columns(".feat-grid"), c.features) << c.width;
    EXPECT_EQ(columns(".steps"), c.steps) << c.width;
  }
  // Stacked, the code card sits under the text.
  EXPECT_GE(box(".qr-big", "top"), box(".ap-dl", "bottom"));
}

TEST_F(MobilePageTest, LandingPageLeadsToTheMobilePages) {
  struct Entry {
    const char* candidates;
    const char* label;
    const char* title;
  };
  // Some labels occur both among the terms and in the footer, so each entry names its own
  // candidates; a label matching twice could not be clicked.
  for (const Entry& entry : {Entry{".term b", "H5 网页版", kH5Title},
                             Entry{".term b", "手机端使用指南", kAndroidTitle},
                             Entry{".term b", "微信小程序", kMiniProgramTitle},
                             Entry{"footer a", "H5 网页版", kH5Title},
                             Entry{"footer a", "微信小程序", kMiniProgramTitle}}) {
    load("index.html");
    click_text(entry.candidates, entry.label);
    // The page itself arrives, not the landing page the server falls back to.
    EXPECT_TRUE(arrived("document.title === " + json_string(entry.title)))
        << entry.candidates << " " << entry.label;
  }
  EXPECT_THAT(opened_urls(), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
