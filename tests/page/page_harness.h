// Page tests: the product's pages in the real WebKit web view, served by the real page server
// with the real policy, in a window on a private X display with a window manager (the test
// program starts both; no display is needed).
//
//   class LoginPageTest : public tavix::test::PageTest {};
//
//   TEST_F(LoginPageTest, CountdownRunsForSixtySeconds) {
//     load("client/login.html#register");        // any page or console view; waits for load
//     click("#sendCode");                          // real pointer events at the element's centre
//     EXPECT_EQ(eval("document.querySelector('#sendCode').textContent"), "60s");
//     advance_ms(60000);                           // page timers run on a virtual clock
//     EXPECT_EQ(eval<bool>("document.querySelector('#sendCode').disabled"), false);
//     EXPECT_THAT(alerts(), ElementsAre("✅ 验证码已发送"));   // every alert, in order
//   }
//
// A click waits, as a user does, for its target to come to rest: the finite animations and
// transitions of the element and its ancestors are played to their end first (endless ones, such
// as a pulsing dot, run on). click_text("#p-lib .btn", "立即购买") clicks the one element of those
// a selector matches whose text is the given one, as a user finds a control by its words.
// wait_for_page("/client/dashboard.html") waits for a navigation a click started.
// eval<T>(script) returns the script's completion value as std::string (JSON text for
// anything but a string), bool, int or double; eval_async<T>(body) awaits an async function
// body. set_window_size(w, h) sizes the window's content (the viewport); opened_urls() lists
// what the outside opener was asked to open (nothing is launched); refused_downloads() lists
// downloads the shell refused, once each has ended. Any policy violation or script error fails the test unless the
// test takes it with take_violations(). Page timers (setTimeout, setInterval, Date) move only
// with advance_ms(). Each test starts on a blank page at 1440 × 900 with empty records.
// Texts go into scripts as json_string(text) (app/page_bridge.h).
// Tests for the harness itself use FixturePageTest, which serves tests/page/fixtures/.
#pragma once

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_store.h"
#include "json_text.h"

namespace tavix::test {

// The store built from tests/page/fixtures/.
const AssetStore& fixture_assets();

// Where the user is on a page, as a script expression: its address and how far the page and
// each box in it are scrolled.
inline constexpr std::string_view kWhereOnPage =
    "location.href + ' ' + [document.scrollingElement, ...document.querySelectorAll('body *')]"
    "    .filter(e => e.scrollTop || e.scrollLeft)"
    "    .map(e => (e.id || e.tagName) + '@' + e.scrollLeft + ',' + e.scrollTop).join(' ')";

// The console's address, as current_url() reports it.
inline const std::string kConsole = "app://localhost/client/dashboard.html";

class PageTest : public ::testing::Test {
 protected:
  using milliseconds = std::chrono::milliseconds;

  // The store pages come from: the client's built-in pages unless a fixture overrides it.
  virtual const AssetStore& assets() const;

  void SetUp() override;
  void TearDown() override;

  // A page path such as "client/dashboard.html#pay" ("" is the bare origin) or a full address.
  void load(std::string_view page);
  template <class T = std::string>
  T eval(std::string_view script) {
    return converted<T>(eval_json(script));
  }
  template <class T = std::string>
  T eval_async(std::string_view body) {
    return converted<T>(eval_async_json(body));
  }
  // Turns the main loop until the script is truthy; false (and a failure) on timeout.
  bool wait_for(std::string_view script, milliseconds timeout = milliseconds(5000));
  // The rendered texts of every element `selector` matches, trimmed and joined by " | ".
  std::string texts(std::string_view selector);
  // The number of column tracks the grid of the first element `selector` matches lays out.
  int columns(std::string_view selector);
  // A side ("left", "top", "right", "bottom", "width" or "height") of the bounding rectangle of
  // the first element `selector` matches, in viewport pixels.
  double box(std::string_view selector, std::string_view side);
  // The `href` attributes, as written, of every element `selector` matches, joined by " | ".
  std::string hrefs(std::string_view selector);
  // The links of this document that stay inside the window (path and fragment, in order),
  // leaving out links that carry a `download` attribute.
  std::vector<std::string> in_window_links();
  // A new-window link that leaves the application: a real click hands `address` to the
  // outside opener, the link keeps the page from its opener and the window stays where it is.
  void expect_opens_outside(std::string_view selector, std::string_view address);
  // Turns the main loop until the document at `path` (e.g. "/client/login.html") has loaded.
  bool wait_for_page(std::string_view path, milliseconds timeout = milliseconds(15000));
  // Waits until whatever the last action set going has had its turn, on the page's ordering
  // probe: for checking that a click led nowhere, no fixed time is waited.
  void wait_for_pending_tasks();
  // Turns the main loop until `done()` holds; false on timeout.
  bool wait_until(const std::function<bool()>& done, milliseconds timeout = milliseconds(5000));

  // A real click at the centre of the element once it has come to rest, scrolled into view;
  // fails when it is missing, hidden or covered.
  void click(std::string_view selector);
  // As click(), on the one element of those `candidates` matches whose text content, trimmed,
  // is `text`; fails when none or several are.
  void click_text(std::string_view candidates, std::string_view text);
  // A real click on the element while another application's window is active (the test
  // opens one): the click that activates this window. Returns once the window is active.
  void click_from_another_window(std::string_view selector);
  // Types a key chord into whatever has the focus, e.g. "<Control>v".
  void press_keys(std::string_view accelerator);
  void advance_ms(int ms);
  void set_window_size(int width, int height);

  const std::vector<std::string>& alerts() const;
  // What a page shows around a click that opens messages: `look`, a script expression, as text,
  // just before the click (the element already brought to rest in view) and as each message
  // the click opened came up, in order: what the user reads the message over.
  struct Looks {
    std::string before;
    std::vector<std::string> behind;
  };
  Looks click_text_looking(std::string_view candidates, std::string_view text,
                           std::string_view look);
  std::vector<std::string> take_violations();
  const std::vector<std::string>& opened_urls() const;
  const std::vector<std::string>& refused_downloads() const;
  // What the page server wrote (its ".html" fallback lines) during this test.
  std::string server_log() const;
  std::string current_url() const;
  WebKitWebView* web_view() const;

 private:
  // The screen point at the centre of the element the script expression `element` yields (or a
  // text saying why there is none), once the element has come to rest and is scrolled into
  // view; false (and a failure naming `target`) when it is missing, hidden or covered.
  bool screen_point(std::string_view element, std::string_view target, int* screen_x,
                    int* screen_y);
  // A real click on the element the script expression `element` yields, as screen_point finds
  // it; `just_before` runs once the element has come to rest in view, before the button goes
  // down.
  void click_element(std::string_view element, std::string_view target,
                     const std::function<void()>& just_before = {});
  // From now until the next load, the page takes `look` as each of its messages opens: the
  // engine runs nothing in the page while a message is open, so it is taken just before.
  void look_behind_messages(std::string_view look);
  // The looks taken since, one for each message, in order.
  std::vector<std::string> behind_messages();
  std::string eval_json(std::string_view script);
  std::string eval_async_json(std::string_view body);

  template <class T>
  static T converted(const std::string& json);
};

class FixturePageTest : public PageTest {
 protected:
  const AssetStore& assets() const override { return fixture_assets(); }
};

template <>
inline std::string PageTest::converted<std::string>(const std::string& json) {
  return decode_json_text(json);
}
template <>
inline bool PageTest::converted<bool>(const std::string& json) {
  return json == "true";
}
template <>
inline int PageTest::converted<int>(const std::string& json) {
  return static_cast<int>(std::strtol(json.c_str(), nullptr, 10));
}
template <>
inline double PageTest::converted<double>(const std::string& json) {
  return std::strtod(json.c_str(), nullptr);
}

}  // namespace tavix::test
