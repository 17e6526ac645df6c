// The download page in the real engine: its regions and style blocks, its two messages, where
// its links lead, and its 860px breakpoint.
#include <gmock/gmock.h>

#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// The device section is the page's second section, the mobile section its third.
constexpr const char* kInstallHelp = "section:nth-of-type(2) .dl-card:nth-child(2) button";
constexpr const char* kCopyH5Link = "section:nth-of-type(3) .dl-card:nth-child(3) button";

class DownloadPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    load("download.html");
  }

  std::string style_of(std::string_view selector, std::string_view property) {
    return eval("getComputedStyle(document.querySelector('" + std::string(selector) + "'))." +
                std::string(property));
  }
};

TEST_F(DownloadPageTest, RegionsAndStylesTakeEffect) {
  EXPECT_EQ(eval("document.title"), "下载客户端 · Korvane 智能获客系统");
  // The regions in order; those between header and footer stand in the main landmark.
  EXPECT_EQ(eval("[...document.body.children]"
                 ".flatMap(e => e.localName === 'main' ? [...e.children] : [e])"
                 ".map(e => e.tagName.toLowerCase() + "
                 "(e.className ? '.' + e.className : '')).join(' ')"),
            "header section.dl-hero section section section section footer.ft-simple script");
  // Every style block stands in the head, as HTML requires: none is left in the body.
  EXPECT_EQ(eval<int>("document.querySelectorAll('head style').length"), 1);
  EXPECT_EQ(eval<int>("document.querySelectorAll('body style').length"), 0);
  // The footer's rules come from the head's style block; the header, the notice box and the
  // dark engine card take their look from inline style attributes.
  EXPECT_EQ(style_of("footer", "backgroundColor"), "rgb(15, 23, 42)");
  EXPECT_EQ(style_of(".ft-line", "display"), "flex");
  EXPECT_EQ(style_of("header", "position"), "sticky");
  EXPECT_EQ(style_of("#win-coming", "backgroundColor"), "rgb(255, 251, 235)");
  EXPECT_EQ(style_of(".dl-card:has(.btn-white)", "borderTopStyle"), "none");
  EXPECT_THAT(style_of(".dl-card:has(.btn-white)", "backgroundImage"),
              StartsWith("linear-gradient"));
}

TEST_F(DownloadPageTest, TextsThatCarryTheStructure) {
  struct Case {
    const char* selector;
    const char* text;
  } cases[] = {
      {".dl-hero h1", "Korvane TAVIX 智能获客系统 · 一个账号打通六端"},
      {".dl-hd h2", "选择您的设备 | 移动端入口 | 四步上手，三分钟跑通"},
      {".dl-card .hd b",
       "Windows 桌面客户端 | macOS 桌面客户端 | 微信小程序 | 手机端（H5 + 小程序） | H5 网页版 | "
       "TAVIX 引擎"},
      {".dl-card .btn",
       "🖥️ 立即使用（无需下载） | 📌 桌面版进度 | ⬇️ 下载 macOS 版（v3.3.0 · 0.9 MB） | "
       "❓ 安装说明 | 打开小程序预览 → | 复制小程序链接 | 📱 打开 H5 网页版 | 💬 打开微信小程序 | "
       "🌐 打开 H5 网页版 | 🔗 复制链接 | 🚀 免费注册，即刻体验 TAVIX 引擎"},
      {"#win-coming > div:first-child", "📦 Windows 桌面安装包正在打包中"},
      {".step-n b", "注册并选行业 | 点「一键获客」 | 看战报 | 充值算力放量"},
      {".sysreq .r:last-child b", "v3.3.0（2026-10-17 发布，去除 AI 外呼模块）"},
      {".ft-line > :not(.ft-sep)",
       "© 2026 Korvane 智能获客系统 版权所有 | 技术支持：北京柯纬数智科技有限公司 | "
       "京ICP备2026031742号-1 | tavix.korvane.cn | 返回官网首页"},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(c.selector), c.text) << c.selector;
}

TEST_F(DownloadPageTest, ButtonsShowTheirMessagesExactly) {
  // Each message opens over the page where the user clicked.
  for (const auto& [button, text] : {std::pair{kInstallHelp, "❓ 安装说明"},
                                     std::pair{kCopyH5Link, "🔗 复制链接"}}) {
    const Looks looks = click_text_looking(button, text, kWhereOnPage);
    EXPECT_THAT(looks.behind, ElementsAre(looks.before)) << text;
  }
  EXPECT_THAT(alerts(), ElementsAre("macOS 10.15 及以上系统可用\n\n首次打开若提示无法验证：\n"
                                    "右键点击应用 → 选择「打开」→ 确认打开",
                                    "链接已复制：https://tavix.korvane.cn/h5"));
  EXPECT_EQ(current_url(), "app://localhost/download.html");
}

TEST_F(DownloadPageTest, LinksLeadToTheirPages) {
  struct Case {
    const char* selector;
    const char* targets;
  } cases[] = {
      {"header a", "index.html | client/login.html"},
      {"section:nth-of-type(2) .dl-card a",
       "client/dashboard.html | #win-coming | downloads/TAVIX-Lead-System-macOS.zip"},
      {"section:nth-of-type(3) .dl-card a",
       "mobile/miniapp.html | # | mobile/h5.html | mobile/miniapp.html | mobile/h5.html | "
       "client/login.html"},
      {"footer a", "https://beian.miit.gov.cn/ | index.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(hrefs(c.selector), c.targets) << c.selector;

  // Every link inside the window but the package reaches a stored page.
  for (const std::string& link : in_window_links()) {
    EXPECT_TRUE(assets().get(link.substr(0, link.find('#')))) << link;
  }
  // The package is a plain relative link whose empty download attribute starts the download.
  EXPECT_EQ(eval("document.querySelector('a[download]').getAttribute('download')"), "");

  expect_opens_outside("footer a[target=_blank]", "https://beian.miit.gov.cn/");

  click("header a");
  EXPECT_TRUE(wait_for_page("/index.html"));
}

TEST_F(DownloadPageTest, CardsAndStepsStackAt860) {
  struct Case {
    int width;
    const char* grid_columns;
    const char* steps;
  } cases[] = {
      {861, "2", "row"},
      {860, "1", "column"},
  };
  for (const Case& c : cases) {
    set_window_size(c.width, 900);
    EXPECT_EQ(eval("[...new Set([...document.querySelectorAll('.dl-grid')].map(e => "
                   "getComputedStyle(e).gridTemplateColumns.split(' ').length))].join()"),
              c.grid_columns)
        << c.width;
    EXPECT_EQ(style_of(".steps-n", "flexDirection"), c.steps) << c.width;
    EXPECT_EQ(eval<int>("document.documentElement.scrollWidth"), c.width) << c.width;
  }
}

}  // namespace
}  // namespace tavix::test
