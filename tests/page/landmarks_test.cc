// Landmarks on every page and console view, as assistive technology reads them: exactly one
// main landmark, and no visible content outside a landmark (banner, navigation, main,
// complementary, contentinfo, or a named region or form).
#include <string>
#include <vector>

#include "console_views.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

// The elements that are main landmarks, shown or not.
constexpr const char* kMainLandmarks =
    "document.querySelectorAll('main, [role=\"main\"]').length";

// The first visible texts and controls that no landmark holds, joined by " | ".
constexpr const char* kOutsideLandmarks = R"JS(
  (function () {
    var ROLES = ['banner', 'complementary', 'contentinfo', 'main', 'navigation', 'search'];
    function named(e) {
      return e.hasAttribute('aria-label') || e.hasAttribute('aria-labelledby');
    }
    function isLandmark(e) {
      var role = e.getAttribute('role');
      if (role) {
        return ROLES.indexOf(role) >= 0 || ((role === 'region' || role === 'form') && named(e));
      }
      switch (e.localName) {
        case 'main': case 'nav': case 'aside': return true;
        case 'section': case 'form': return named(e);
        // A header or footer is the page's banner or contentinfo only outside sectioning content.
        case 'header': case 'footer':
          return !e.parentElement.closest('article, aside, main, nav, section, ' +
              '[role="main"], [role="navigation"], [role="complementary"], [role="region"]');
      }
      return false;
    }
    function inLandmark(e) {
      for (; e && e !== document.body; e = e.parentElement) if (isLandmark(e)) return true;
      return false;
    }
    function shown(e) {
      var r = e.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden';
    }
    var outside = [];
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (var text; (text = walker.nextNode());) {
      var parent = text.parentElement;
      if (!text.data.trim() || /^(SCRIPT|STYLE)$/.test(parent.tagName)) continue;
      if (shown(parent) && !inLandmark(parent)) outside.push(text.data.trim().slice(0, 40));
    }
    document.querySelectorAll('body img, body svg, body input, body select, body textarea')
        .forEach(function (e) {
          if (shown(e) && !inLandmark(e)) outside.push('<' + e.localName + '>');
        });
    return outside.slice(0, 5).join(' | ');
  })()
)JS";

// Loads a list of pages and console views and evaluates two scripts in each. The first counts main
// landmarks, hidden ones included; the second takes text nodes, then images and form controls, and
// climbs from each visible one towards the body in search of a landmark. It returns at most five
// finds, with texts cut to 40 characters, so an empty result means that nothing it looks at lies
// outside. Fixing the finds of a failing page may therefore bring up further ones.
class LandmarksTest : public PageTest {};

TEST_F(LandmarksTest, OneMainLandmarkAndNothingOutsideLandmarks) {
  // The second script skips what is not rendered, so content that a page shows in another state is
  // judged only if an address opening that state is listed too.
  std::vector<std::string> pages = {"index.html",         "download.html",
                                    "mobile/h5.html",     "mobile/android.html",
                                    "mobile/miniapp.html", "client/login.html",
                                    "client/login.html#register"};
  // The console views come from the shared helper, so a view added there is checked here without a
  // change.
  for (const std::string& view : console_view_pages()) pages.push_back(view);
  for (const std::string& page : pages) {
    load(page);
    // Neither check is fatal, so one bad page does not keep the rest from being examined; the page
    // name in the message tells them apart.
    EXPECT_EQ(eval<int>(kMainLandmarks), 1) << page;
    // Kept in a variable so that the message can quote what was found.
    const std::string outside = eval(kOutsideLandmarks);
    EXPECT_TRUE(outside.empty()) << page << " shows outside any landmark: " << outside;
  }
}

}  // namespace
}  // namespace tavix::test
