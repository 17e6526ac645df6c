// The console's layout in the real engine: its one breakpoint, where every view's four-column
// rows take two columns at a viewport width of 1400px or less and its other grids keep theirs,
// and the blocks that must keep their widths.
#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "console_fixture.h"

namespace tavix::test {
namespace {

class ConsoleLayoutTest : public ConsoleTest {
 protected:
  // "<grid>:<columns>" of each grid of the view on screen, e.g. "g-4:2 g-21:2".
  std::string grids(const std::string& view) {
    return eval("[].filter.call(document.querySelectorAll("
                "    '#p-" + view + " [class*=\"g-\"]'), function (g) {"
                "  return g.getClientRects().length > 0 && /\\bg-\\d+\\b/.test(g.className);"
                "}).map(function (g) {"
                "  return g.className.match(/\\bg-\\d+\\b/)[0] + ':' +"
                "      getComputedStyle(g).gridTemplateColumns.split(' ').length;"
                "}).join(' ')");
  }
  // The board's columns, rows joined by " / ".
  std::string board_rows() {
    return eval("(function () {"
                "  var rows = [], tops = [];"
                "  document.querySelectorAll('#p-crm .kb-col').forEach(function (col) {"
                "    var top = Math.round(col.getBoundingClientRect().top);"
                "    var i = tops.indexOf(top);"
                "    if (i < 0) { tops.push(top); rows.push([]); i = rows.length - 1; }"
                "    rows[i].push(col.querySelector('.kb-hd b').textContent);"
                "  });"
                "  return rows.map(function (r) { return r.join(' | '); }).join(' / ');"
                "})()");
  }
};

TEST_F(ConsoleLayoutTest, FourColumnRowsTakeTwoColumnsUpTo1400AndOtherGridsStay) {
  struct Case {
    const char* view;
    const char* wide;    // at 1401px
    const char* narrow;  // at 1400px and at 1280px
  };
  const Case cases[] = {
      {"home", "g-4:4 g-21:2 g-3:3 g-2:2", "g-4:2 g-21:2 g-3:3 g-2:2"},
      {"auto", "g-21:2", "g-21:2"},
      {"lib", "g-4:4 g-3:3", "g-4:2 g-3:3"},
      {"svc", "g-3:3 g-2:2", "g-3:3 g-2:2"},
      {"mkt", "g-3:3", "g-3:3"},
      {"free", "g-3:3", "g-3:3"},
      {"linked", "g-4:4", "g-4:2"},
      {"biz", "", ""},  // a split panel, no grid
      {"crm", "g-4:4 g-4:4 g-21:2", "g-4:2 g-4:2 g-21:2"},
      {"auto-cfg", "g-2:2 g-3:3", "g-2:2 g-3:3"},
      {"pay", "g-4:4 g-4:4 g-2:2", "g-4:2 g-4:2 g-2:2"},
      {"acct", "g-21:2", "g-21:2"},
  };
  open("home");
  for (int width : {1401, 1400, 1280}) {
    set_window_size(width, 900);
    for (const Case& c : cases) {
      show(c.view);
      EXPECT_EQ(grids(c.view), width > 1400 ? c.wide : c.narrow) << c.view << " at " << width;
    }
    show("crm");
    EXPECT_EQ(board_rows(), width > 1400 ? "🆕 待跟进 | ✅ 团队验证中 | 💰 待成交 | ✅ 已成交"
                                         : "🆕 待跟进 | ✅ 团队验证中 / 💰 待成交 | ✅ 已成交")
        << width;
  }
}

TEST_F(ConsoleLayoutTest, IndustryFieldsWrapInTheirOwnWidths) {
  open("auto-cfg");
  for (int width : {1280, 1440}) {
    set_window_size(width, 900);
    // Each field keeps the width written on it, and the first block needs more than one line.
    EXPECT_EQ(eval("[].filter.call(document.querySelectorAll('#p-auto-cfg .col.g16 .field'),"
                   "    function (f) { return f.offsetWidth !== parseInt(f.style.width, 10); })"
                   "    .length"),
              "0")
        << width;
    EXPECT_GT(eval<int>("new Set([].map.call(document.querySelectorAll("
                        "    '#p-auto-cfg .col.g16 > div:first-child .field'),"
                        "    function (f) { return f.offsetTop; })).size"),
              1)
        << width;
  }
}

TEST_F(ConsoleLayoutTest, SidebarListShowsItsScrollbarAndReachesItsLastItem) {
  load("client/dashboard.html");
  for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1280, 720}}) {
    set_window_size(width, height);
    ASSERT_GT(eval<int>("(function (n) { return n.scrollHeight - n.clientHeight; })"
                        "(document.querySelector('.side-nav'))"),
              0)
        << height;
    // A scrollbar that takes room is drawn at rest, unlike an overlay one.
    EXPECT_EQ(eval<int>("(function (n) { return n.offsetWidth - n.clientWidth; })"
                        "(document.querySelector('.side-nav'))"),
              6)
        << height;
    EXPECT_EQ(eval<int>("document.querySelector('.side').offsetWidth"), 236) << height;
    show("acct");
    EXPECT_EQ(current_url(), kConsole + "#acct") << height;
  }
}

TEST_F(ConsoleLayoutTest, FreeProgressBlockKeepsItsWidthAndTheRestWrapsBelow) {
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

TEST_F(ConsoleLayoutTest, SplitPanelKeepsItsFilterColumnAndMinimumHeight) {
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

}  // namespace
}  // namespace tavix::test
