// The window keeps to the application's own pages: what a page does by itself never takes it
// elsewhere nor reaches the outside opener; what the user asks for reaches the opener once.
#include <gmock/gmock.h>

#include "app/page_bridge.h"
#include "gtk/gobject_ptr.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kFiling = "https://beian.miit.gov.cn/";

class OutsideAddressesTest : public FixturePageTest {
 protected:
  // Sends one message through the shell's channel; its answer as JSON, or "refused: " and why.
  std::string send(std::string_view message) {
    return eval_async("try {"
                      "  return JSON.stringify("
                      "      await window.webkit.messageHandlers.tavix.postMessage(" +
                      std::string(message) + "));"
                      "} catch (e) {"
                      "  return 'refused: ' + (e && e.message || e);"
                      "}");
  }

  // What the context menu of the link with id `link` offers, as the keyboard's menu key brings
  // it up: the engine's actions, and the shell's own items (taken by the test, which shows no
  // menu, so as to choose an item itself).
  struct Offered {
    std::vector<WebKitContextMenuAction> actions;
    std::vector<gtk::GObjectPtr<GAction>> openers;
  };
  Offered context_menu_of(std::string_view link) {
    Offered offered;
    // Runs after the shell's own handler.
    gulong watch = g_signal_connect(
        web_view(), "context-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer data) {
          auto* seen = static_cast<Offered*>(data);
          for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
            auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
            const WebKitContextMenuAction stock =
                webkit_context_menu_item_get_stock_action(entry);
            seen->actions.push_back(stock);
            GAction* action = webkit_context_menu_item_get_gaction(entry);
            if (stock == WEBKIT_CONTEXT_MENU_ACTION_CUSTOM && action) {
              seen->openers.push_back(gtk::GObjectPtr<GAction>::share(action));
            }
          }
          return TRUE;
        }),
        &offered);
    eval("document.getElementById(" + json_string(link) + ").focus()");
    press_keys("<Shift>F10");
    EXPECT_TRUE(wait_until([&] { return !offered.actions.empty(); }));
    g_signal_handler_disconnect(web_view(), watch);
    return offered;
  }

  // The page is still the one loaded, not a fresh copy of it.
  void expect_still_on_links_page(std::string_view what) {
    EXPECT_EQ(current_url(), "app://localhost/links.html") << what;
    EXPECT_TRUE(eval<bool>("window.stayed === true")) << what;
  }
};

TEST_F(OutsideAddressesTest, APageCannotTakeTheWindowElsewhere) {
  const char* attempts[] = {
      "location = 'https://beian.miit.gov.cn/'",
      "location.href = 'http://example.com/'",
      "location.assign('ftp://example.com/')",
      "location.replace('about:blank')",
      "document.head.insertAdjacentHTML('beforeend',"
      "    '<meta http-equiv=\"refresh\" content=\"0; url=https://example.com/\">')",
      "var form = document.createElement('form');"
      "form.method = 'post'; form.action = 'https://example.com/';"
      "document.body.appendChild(form); form.submit()",
  };
  load("links.html");
  for (const char* attempt : attempts) {
    // From the page's own script, outside the test's call into the page.
    eval("window.stayed = true; requestAnimationFrame(function () {" + std::string(attempt) +
         "}); 0");
    // A navigation the window allowed would have replaced the document by now.
    wait_until([] { return false; }, milliseconds(500));
    expect_still_on_links_page(attempt);
  }
  EXPECT_THAT(opened_urls(), IsEmpty());
}

TEST_F(OutsideAddressesTest, AClickedOutsideLinkOpensOutsideWhateverItsTarget) {
  for (const char* link : {"#plainOutside", "#filingUpper"}) {
    load("links.html");
    eval("window.stayed = true");
    click(link);
    ASSERT_TRUE(wait_until([&] { return !opened_urls().empty(); })) << link;
    expect_still_on_links_page(link);
  }
  EXPECT_THAT(opened_urls(), ElementsAre(kFiling, kFiling));
}

TEST_F(OutsideAddressesTest, OneOpenPerClickHoweverManyAScriptAsksFor) {
  load("links.html");
  const std::string two_hundred_opens =
      "for (var i = 0; i < 200; ++i) {"
      "  window.webkit.messageHandlers.tavix.postMessage("
      "      {command: 'shell.open', argument: " + json_string(kFiling) + "}).catch(() => {});"
      "}";
  eval(two_hundred_opens + "; 0");
  EXPECT_THAT(send("{command: 'app.name'}"), HasSubstr("TAVIX"));  // the 200 are answered
  EXPECT_THAT(opened_urls(), IsEmpty()) << "no click, no open";

  eval("document.getElementById('plain').addEventListener('click', function () {" +
       two_hundred_opens + "})");
  click("#plain");
  EXPECT_THAT(send("{command: 'app.name'}"), HasSubstr("TAVIX"));
  EXPECT_THAT(opened_urls(), ElementsAre(kFiling));
}

TEST_F(OutsideAddressesTest, MessagesAreReadWhole) {
  load("links.html");
  click("#plain");  // a user action the refused messages must leave unspent
  const std::string filing = json_string(kFiling);
  const std::string refused[] = {
      "{command: ['shell.open'], argument: " + filing + "}",
      "{command: 'shell.open\\0ignored', argument: " + filing + "}",
      "{command: 'shell.open', argument: 'https://beian.miit.gov.cn/\\0javascript:alert(1)'}",
      "{command: 'shell.open', argument: [" + filing + "]}",
      "['shell.open', " + filing + "]",
  };
  for (const std::string& message : refused) {
    EXPECT_THAT(send(message), HasSubstr("refused: ")) << message;
  }
  EXPECT_THAT(opened_urls(), IsEmpty());
  EXPECT_EQ(send("{command: 'shell.open', argument: " + filing + "}"), "true");
  EXPECT_THAT(opened_urls(), ElementsAre(kFiling));
}

// The context menu of an outside link, as the keyboard's menu key brings it up.
TEST_F(OutsideAddressesTest, ContextMenuOpensOutsideLinksOutsideAndDownloadsNothing) {
  load("links.html");
  eval("window.stayed = true");
  const Offered offered = context_menu_of("filing");

  using ::testing::Contains;
  using ::testing::Not;
  EXPECT_THAT(offered.actions, Not(Contains(WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK)));
  EXPECT_THAT(offered.actions, Not(Contains(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK)));
  EXPECT_THAT(offered.actions, Not(Contains(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW)));
  ASSERT_EQ(offered.openers.size(), 2u) << "Open Link and Open Link in New Window";
  for (const auto& opener : offered.openers) g_action_activate(opener.get(), nullptr);
  EXPECT_THAT(opened_urls(), ElementsAre(kFiling, kFiling));
  expect_still_on_links_page("after the context menu");
}

// There is one window: a link to the application's own pages, whatever its target, offers the
// engine's "Open Link", which opens it there, and no "Open Link in New Window".
TEST_F(OutsideAddressesTest, ContextMenuOfAnInsideLinkOffersNoNewWindow) {
  load("links.html");
  for (const char* link : {"inside", "insideBlank"}) {
    SCOPED_TRACE(link);
    const Offered offered = context_menu_of(link);
    using ::testing::Contains;
    using ::testing::Not;
    EXPECT_THAT(offered.actions, Contains(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK));
    EXPECT_THAT(offered.actions,
                Not(Contains(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW)));
    EXPECT_THAT(offered.openers, IsEmpty());
  }
  EXPECT_THAT(opened_urls(), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
