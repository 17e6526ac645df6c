// Page zoom in the client as the program starts it: the View menu's items and their keys, and
// Ctrl with the wheel, step the zoom of whatever page the window shows and of every page it
// goes on to; a page's layout width follows the zoom.
#include <gmock/gmock.h>

#include <cmath>

#include "app/page_bridge.h"
#include "gtk/menu/menu_bar.h"
#include "console_views.h"
#include "drive/wait.h"
#include "in_process_client.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

constexpr milliseconds kTimeout(20000);

class PageZoomTest : public InProcessClientTest {
 protected:
  void SetUp() override {
    InProcessClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] { return is_active_window(window_->gtk_window()); }));
  }

  WebKitWebView* view() const { return window_->web_view(); }

  std::string run(const std::string& script) {
    Result<std::string> value = gtk::run_script(view(), script, milliseconds(10000));
    return value ? value.value() : value.error().message();
  }
  void go(const std::string& page) {
    Status loaded = gtk::load_and_wait(view(), "app://localhost/" + page, kTimeout);
    ASSERT_TRUE(loaded) << loaded.error().message();
  }
  // Follows a link of the page's own, as its script does; waits for the page at `path`.
  bool navigate(const std::string& to, const std::string& path) {
    run("location.href = " + json_string(to) + "; 0");
    const bool arrived = gtk::spin_until(
        [&] {
          return run("location.pathname + ' ' + document.readyState") ==
                 json_string(path + " complete");
        },
        kTimeout);
    if (!arrived) ADD_FAILURE() << "on " << run("location.href + ' ' + document.readyState");
    return arrived;
  }

  int percent() const { return static_cast<int>(std::lround(webkit_web_view_get_zoom_level(view()) * 100)); }
  // The page's layout width in CSS pixels, and what it must be at `zoom` percent.
  int layout_width() { return std::atoi(run("innerWidth").c_str()); }
  int width_at(int zoom) const {
    return static_cast<int>(
        std::lround(gtk_widget_get_allocated_width(GTK_WIDGET(view())) * 100.0 / zoom));
  }
  // Waits until the view is at `zoom` percent and its page is laid out at that zoom.
  bool at(int zoom) {
    return eventually(
        [&] { return percent() == zoom && std::abs(layout_width() - width_at(zoom)) <= 1; });
  }
  std::string described() {
    return "zoom " + std::to_string(percent()) + " %, layout width " +
           std::to_string(layout_width()) + " of a view " +
           std::to_string(gtk_widget_get_allocated_width(GTK_WIDGET(view()))) + " wide";
  }

  void choose(MenuAction action) {
    GtkMenuItem* item = menu_item_for(*window_, action);
    ASSERT_TRUE(item);
    gtk_menu_item_activate(item);
  }

  // The screen point at the centre of the page's area.
  void view_centre(int* x, int* y) const {
    GtkWidget* widget = GTK_WIDGET(view());
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int in_window_x = 0, in_window_y = 0, origin_x = 0, origin_y = 0;
    gtk_widget_translate_coordinates(widget, toplevel, gtk_widget_get_allocated_width(widget) / 2,
                                     gtk_widget_get_allocated_height(widget) / 2, &in_window_x,
                                     &in_window_y);
    gdk_window_get_origin(gtk_widget_get_window(toplevel), &origin_x, &origin_y);
    *x = origin_x + in_window_x;
    *y = origin_y + in_window_y;
  }
};

// The keys reach the menu while a page field has the focus; without Ctrl they are typed.
TEST_F(PageZoomTest, KeysStepTheZoomFromAFieldWhereTheSameKeysAloneAreTyped) {
  go("client/dashboard.html#auto");
  ASSERT_TRUE(at(100)) << described();
  run("var field = document.getElementById('autoBudget'); field.value = ''; field.focus()");
  struct Case {
    const char* keys;
    int zoom;
  } cases[] = {
      {"<Control>equal", 110},      {"<Control><Shift>plus", 125}, {"<Control>KP_Add", 150},
      {"<Control>minus", 125},      {"<Control>KP_Subtract", 110}, {"<Control>0", 100},
      {"<Control>minus", 90},       {"<Control>minus", 80},        {"<Control>0", 100},
  };
  for (const Case& c : cases) {
    press_keys(c.keys);
    EXPECT_TRUE(at(c.zoom)) << c.keys << ": " << described();
  }
  EXPECT_EQ(run("field.value"), "\"\"");
  for (const char* key : {"equal", "minus", "KP_Add", "KP_Subtract", "0"}) press_keys(key);
  EXPECT_TRUE(eventually([&] { return run("field.value") == "\"=-+-0\""; })) << run("field.value");
  EXPECT_EQ(percent(), 100);
  EXPECT_EQ(run("document.activeElement.id"), "\"autoBudget\"");
}

TEST_F(PageZoomTest, MenuItemsZoomAndTheZoomStaysFromPageToPage) {
  go("index.html");
  choose(MenuAction::kZoomIn);
  choose(MenuAction::kZoomIn);
  EXPECT_TRUE(at(125)) << "landing page: " << described();
  ASSERT_TRUE(navigate("client/login.html", "/client/login.html"));
  EXPECT_TRUE(at(125)) << "sign-in page: " << described();
  ASSERT_TRUE(navigate("dashboard.html#pay", "/client/dashboard.html"));
  EXPECT_TRUE(at(125)) << "console: " << described();
  choose(MenuAction::kZoomOut);
  EXPECT_TRUE(at(110)) << described();
  choose(MenuAction::kActualSize);
  EXPECT_TRUE(at(100)) << described();
  choose(MenuAction::kZoomOut);
  EXPECT_TRUE(at(90)) << described();
}

// Ctrl with the wheel zooms, a notch a step, and leaves the page where it was scrolled; the
// wheel alone still scrolls.
TEST_F(PageZoomTest, ControlWheelZoomsInsteadOfScrolling) {
  go("index.html");
  int x = 0, y = 0;
  view_centre(&x, &y);
  turn_wheel(x, y, -1, true);
  EXPECT_TRUE(at(110)) << described();
  turn_wheel(x, y, 2, true);
  EXPECT_TRUE(at(90)) << described();
  EXPECT_EQ(run("scrollY"), "0");
  turn_wheel(x, y, 2, false);
  EXPECT_TRUE(eventually([&] { return run("scrollY") != "0"; })) << "the wheel no longer scrolls";
  EXPECT_EQ(percent(), 90);
}

// The controls on screen that a user cannot reach at the present zoom: scrolled to as far as
// the page lets them be, their centre is covered or out of the window.
constexpr const char* kUnreachable = R"JS(
  (function () {
    var controls = 'a[href], button, input, select, textarea, [tabindex], [onclick], [role]';
    var missed = [];
    document.querySelectorAll(controls).forEach(function (el) {
      if (!el.getClientRects().length || getComputedStyle(el).visibility === 'hidden') return;
      el.scrollIntoView({block: 'center', inline: 'center', behavior: 'instant'});
      var r = el.getBoundingClientRect();
      var x = r.left + r.width / 2, y = r.top + r.height / 2;
      var hit = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight &&
                document.elementFromPoint(x, y);
      if (!hit || (hit !== el && !el.contains(hit))) {
        missed.push(el.localName + '.' + el.className + ' ' +
                    el.textContent.replace(/\s+/g, ' ').trim().slice(0, 24));
      }
    });
    return missed;
  })()
)JS";

// At 150 % in a 1280 × 720 window every control of the sign-in page and of the console's
// views that a user reaches at 100 % is still reached, scrolling as need be.
TEST_F(PageZoomTest, EveryControlStaysWithinReachAt150PercentIn1280By720) {
  GtkWidget* page_area = GTK_WIDGET(view());
  auto page_area_is = [&](int width, int height) {
    return gtk_widget_get_allocated_width(page_area) == width &&
           gtk_widget_get_allocated_height(page_area) == height;
  };
  window_->unmaximize();
  // Back in its normal frame first, which would otherwise replace the size asked for.
  ASSERT_TRUE(eventually([&] {
    return window_settled() && !window_->is_maximized() &&
           page_area_is(kMainWindowSize.width, kMainWindowSize.height);
  })) << described();
  // The smallest the window's page area can be.
  request_user_resize(window_->gtk_window(), {1280, 720});
  ASSERT_TRUE(eventually([&] { return page_area_is(1280, 720); })) << described();
  struct Shown {
    std::string page;
    std::string script;  // what brings the part to be checked on screen
  };
  std::vector<Shown> shown = {{"client/login.html", ""},
                              {"client/login.html", "tab('reg')"},
                              {"client/login.html", "tab('reg'); stepTo(2)"},
                              {"client/login.html", "tab('reg'); stepTo(3)"}};
  for (const std::string& view : console_view_pages()) shown.push_back({view, ""});
  for (const Shown& part : shown) {
    SCOPED_TRACE(part.page + " " + part.script);
    ASSERT_TRUE(gtk::load_and_wait(view(), "about:blank", kTimeout));
    go(part.page);
    run(part.script + "; 0");
    ASSERT_TRUE(at(100));
    const std::string at_actual_size = run(kUnreachable);
    ASSERT_EQ(at_actual_size.front(), '[') << at_actual_size;
    for (int step = 0; step < 3; ++step) choose(MenuAction::kZoomIn);
    ASSERT_TRUE(at(150)) << described();
    EXPECT_EQ(run(kUnreachable), at_actual_size);
    choose(MenuAction::kActualSize);
  }
}

}  // namespace
}  // namespace tavix::test
