// Finding text in the page: Edit ▸ Find… (Ctrl+F) opens the find bar over the page, which
// searches as the user types, counts and highlights the matches the page shows, steps through
// them with Enter, Shift+Enter and Ctrl+G, and gives the keyboard back to the page on Escape.
// Keys are real X key presses; texts the X keyboard cannot type are set in the entry.
#include <gmock/gmock.h>

#include <string>

#include "app/find_in_page.h"
#include "app/page_bridge.h"
#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

// How often the text `needle` stands in what the page shows, case ignored: the rendered text
// of the body, which leaves out whatever is not displayed.
std::string shown_occurrences(std::string_view needle) {
  return "document.body.innerText.toLowerCase().split(" + json_string(needle) +
         ".toLowerCase()).length - 1";
}

// The current match, as the find bar left it selected in the page: its text, and whether it
// is on screen.
constexpr const char* kCurrentMatch =
    "(function () {"
    "  var s = getSelection();"
    "  if (!s.rangeCount) return '';"
    "  var r = s.getRangeAt(0).getBoundingClientRect();"
    "  var seen = r.height > 0 && r.top >= 0 && r.bottom <= innerHeight;"
    "  return s.toString() + (seen ? '' : ' (off screen)');"
    "})()";

class FindInPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (HasFatalFailure()) return;
    GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(web_view()));
    GList* rows = gtk_container_get_children(GTK_CONTAINER(box));
    for (GList* row = rows; row; row = row->next) {
      if (GTK_IS_SEARCH_BAR(row->data)) bar_ = GTK_WIDGET(row->data);
    }
    g_list_free(rows);
    ASSERT_TRUE(bar_) << "no find bar above the page";
    collect(bar_);
    ASSERT_TRUE(entry_ && count_);
  }

  // The next test starts with the bar closed, the page at its full size.
  void TearDown() override {
    if (bar_ && open()) gtk_button_clicked(GTK_BUTTON(buttons_.back()));
    PageTest::TearDown();
  }

  // The bar's parts, the hidden ones included (a screen reader may list them too).
  void collect(GtkWidget* widget) {
    if (GTK_IS_SEARCH_ENTRY(widget)) entry_ = widget;
    else if (GTK_IS_LABEL(widget) && !count_) count_ = widget;
    else if (GTK_IS_BUTTON(widget)) every_button_.push_back(widget);
    if (GTK_IS_BUTTON(widget) && gtk_widget_get_visible(widget)) buttons_.push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
      gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer self) {
        static_cast<FindInPageTest*>(self)->collect(child);
      }, this);
    }
  }

  bool open() const { return gtk_widget_get_visible(bar_); }
  std::string count() const { return gtk_label_get_text(GTK_LABEL(count_)); }
  std::string entry_text() const { return gtk_entry_get_text(GTK_ENTRY(entry_)); }
  std::string described() const {
    const char* description = atk_object_get_description(gtk_widget_get_accessible(entry_));
    return description ? description : "";
  }

  // Ctrl+F, with the keyboard in the page; the bar opens with the keyboard in its entry.
  void open_bar() {
    gtk_window_present(GTK_WINDOW(gtk_widget_get_toplevel(bar_)));
    test::press_keys("<Control>f");
    ASSERT_TRUE(wait_until([&] { return open() && gtk_widget_has_focus(entry_); }))
        << "Ctrl+F left the find bar " << (open() ? "without the keyboard" : "closed");
  }
  // Keys pressed in the bar: real key presses, which the page does not hear.
  void keys(std::string_view chord) { test::press_keys(chord); }
  // Waits until the bar says `text`; false, with what it says, when it never does.
  ::testing::AssertionResult says(const std::string& text) {
    if (wait_until([&] { return count() == text; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the bar says \"" << count() << "\", not \""
                                         << text << "\"";
  }
  std::string current_match() { return eval(kCurrentMatch); }

  GtkWidget* bar_ = nullptr;
  GtkWidget* entry_ = nullptr;
  GtkWidget* count_ = nullptr;
  std::vector<GtkWidget*> buttons_;  // shown: up, down, close
  std::vector<GtkWidget*> every_button_;
};

// A view with many matches: typed, the text is counted as the page shows it and the first
// match is highlighted in view; Enter, Ctrl+G and their Shift forms step and wrap at either
// end; Escape closes the bar and gives the keyboard back to the field that had it.
TEST_F(FindInPageTest, CountsStepsWrapsAndClosesBackToTheField) {
  load("client/dashboard.html#home");
  const int shown = eval<int>(shown_occurrences("37"));
  ASSERT_GE(shown, 3);
  // Other views hold the text too, but they are not shown.
  ASSERT_GT(eval<int>("document.body.textContent.split('37').length - 1"), shown);
  eval("document.querySelector('#p-home select').focus()");

  open_bar();
  keys("3");
  keys("7");
  EXPECT_TRUE(says(match_count_text(1, shown)));
  EXPECT_EQ(described(), match_count_text(1, shown));
  EXPECT_EQ(current_match(), "37");

  keys("Return");
  EXPECT_TRUE(says(match_count_text(2, shown)));
  for (int i = 2; i < shown; ++i) keys("<Control>g");
  EXPECT_TRUE(says(match_count_text(shown, shown)));
  EXPECT_EQ(current_match(), "37");
  keys("Return");
  EXPECT_TRUE(says(match_count_text(1, shown))) << "Enter at the last match does not wrap";
  keys("<Shift>Return");
  EXPECT_TRUE(says(match_count_text(shown, shown))) << "Shift+Enter at the first does not wrap";
  keys("<Control><Shift>g");
  EXPECT_TRUE(says(match_count_text(shown - 1, shown)));
  EXPECT_EQ(current_match(), "37");

  keys("Escape");
  EXPECT_TRUE(wait_until([&] { return !open() && gtk_widget_has_focus(GTK_WIDGET(web_view())); }))
      << "Escape left the bar " << (open() ? "open" : "closed, the keyboard elsewhere");
  EXPECT_EQ(eval("document.activeElement.localName"), "select");
}

// Full-width letters and digits find half-width ones and the other way round, counted once; a
// word split across elements is found; no match says so.
TEST_F(FindInPageTest, WidthsFindEachOtherAndSplitWordsAreFound) {
  load("client/dashboard.html#crm");
  eval("document.querySelector('#p-crm').insertAdjacentHTML('afterbegin',"
       "    '<p id=\"probe\"><b>客</b>户 ＴＡＶＩＸ－４０８ tavix-408</p>')");
  open_bar();
  struct Case {
    const char* text;
    std::string count;
  } cases[] = {
      {"４０８", match_count_text(1, eval<int>(shown_occurrences("408")) +
                                         eval<int>(shown_occurrences("４０８")))},
      {"408", match_count_text(1, eval<int>(shown_occurrences("408")) +
                                      eval<int>(shown_occurrences("４０８")))},
      {"tavix-408", match_count_text(1, 2)},
      {"ＴＡＶＩＸ－４０８", match_count_text(1, 2)},
      {"客户", match_count_text(1, eval<int>(shown_occurrences("客户")))},
      {"不在页面上的字", "无匹配"},
  };
  for (const Case& c : cases) {
    gtk_entry_set_text(GTK_ENTRY(entry_), c.text);
    EXPECT_TRUE(says(c.count)) << c.text;
  }
  EXPECT_FALSE(gtk_widget_is_sensitive(buttons_.front())) << "steps offered with no match";
  gtk_entry_set_text(GTK_ENTRY(entry_), "客户");
  ASSERT_TRUE(says(match_count_text(1, eval<int>(shown_occurrences("客户")))));
  EXPECT_EQ(current_match(), "客户");
}

// While the bar is open, switching the console's view searches what the new view shows; after
// a click in the page, the next step starts again at the first match, so the count holds.
TEST_F(FindInPageTest, ViewSwitchSearchesAgain) {
  load("client/dashboard.html#home");
  open_bar();
  gtk_entry_set_text(GTK_ENTRY(entry_), "线索");
  ASSERT_TRUE(says(match_count_text(1, eval<int>(shown_occurrences("线索")))));
  click(".nav-i[data-p=\"lib\"]");
  ASSERT_TRUE(wait_for("location.hash === '#lib'"));
  const int on_lib = eval<int>(shown_occurrences("线索"));
  ASSERT_GE(on_lib, 3);
  EXPECT_TRUE(says(match_count_text(1, on_lib)));
  EXPECT_EQ(current_match(), "线索");
  keys("<Control>g");
  EXPECT_TRUE(says(match_count_text(2, on_lib)));
  click("#p-lib h2");
  keys("<Control>g");
  EXPECT_TRUE(says(match_count_text(1, on_lib)));
  EXPECT_EQ(current_match(), "线索");
}

// Text selected in the page is what the bar looks for, selected in the entry; every control
// of the bar is named for a screen reader, and the count is the entry's description.
TEST_F(FindInPageTest, StartsWithTheSelectionAndNamesEveryControl) {
  load("client/dashboard.html#home");
  eval("getSelection().selectAllChildren(document.querySelector('#p-home .stat .lbl'))");
  const std::string selected = eval("getSelection().toString().replace(/\\s+/g, ' ').trim()");
  open_bar();
  ASSERT_TRUE(wait_until([&] { return entry_text() == selected; })) << entry_text();
  int start = 0, end = 0;
  EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(entry_), &start, &end));
  EXPECT_EQ(end - start, g_utf8_strlen(selected.c_str(), -1));
  EXPECT_TRUE(says(match_count_text(1, eval<int>(shown_occurrences(selected)))));

  std::vector<std::string> unnamed;
  for (GtkWidget* control : every_button_) {
    const char* name = atk_object_get_name(gtk_widget_get_accessible(control));
    if (!name || !*name) unnamed.push_back(G_OBJECT_TYPE_NAME(control));
  }
  const char* entry_name = atk_object_get_name(gtk_widget_get_accessible(entry_));
  EXPECT_STREQ(entry_name, "在页面中查找");
  EXPECT_THAT(unnamed, ::testing::IsEmpty());
  EXPECT_EQ(buttons_.size(), 3u);
  EXPECT_EQ(described(), count());
}

}  // namespace
}  // namespace tavix::test
