// The shared theme in the real engine, on the landing page: the colour, weight and size
// utilities decide over component rules and over the page's own, more specific rules, which
// still set their other properties.
#include <gmock/gmock.h>

#include "app/page_background.h"
#include "page_harness.h"

namespace tavix::test {
namespace {

class ThemeTest : public PageTest {};

TEST_F(ThemeTest, UtilitiesDecideOverMoreSpecificRules) {
  load("index.html");
  eval("document.body.insertAdjacentHTML('beforeend', `"
       "<table class=\"tbl\"><tbody><tr><td id=\"cell\" class=\"num t-green\">1,284</td>"
       "</tr></tbody></table>"
       "<div class=\"pain\"><div id=\"complaint\" class=\"q t-gray fz12 t-b8\">x</div></div>"
       "`)");
  struct Case {
    const char* element;
    const char* property;
    const char* value;
  } cases[] = {
      {"cell", "color", "rgb(5, 150, 105)"},  // --green-600 over the cell's ink-900
      {"cell", "fontWeight", "600"},
      {"cell", "fontVariantNumeric", "tabular-nums"},
      {"complaint", "color", "rgb(148, 163, 184)"},  // --ink-400 over the page's ink-600
      {"complaint", "fontSize", "12px"},
      {"complaint", "fontWeight", "800"},
      {"complaint", "marginTop", "9px"},  // still from the page's rule
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eval("getComputedStyle(document.getElementById('" + std::string(c.element) +
                   "'))." + c.property),
              c.value)
        << c.element << " " << c.property;
  }
}

// The window shows the shell's page colour until the page paints: it must be the page's own.
TEST_F(ThemeTest, PageBackgroundIsTheColourTheWindowOpensOn) {
  const std::string expected = "rgb(" + std::to_string(kPageBackground.red) + ", " +
                               std::to_string(kPageBackground.green) + ", " +
                               std::to_string(kPageBackground.blue) + ")";
  load("index.html");
  EXPECT_EQ(eval("getComputedStyle(document.documentElement).backgroundColor"), expected);
  EXPECT_EQ(eval("getComputedStyle(document.body).backgroundColor"), expected);
}

}  // namespace
}  // namespace tavix::test
