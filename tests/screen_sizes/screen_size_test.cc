// The client's window on the screen it starts on: maximised it fills no more than the work area,
// un-maximised it returns to 1440×900 centred where that fits and otherwise to the largest frame
// that does, title bar included; and the page's farthest controls can be scrolled to and
// clicked, on the sign-in page and in every console view.
#include <gmock/gmock.h>

#include <string>

#include "app/window_placement.h"
#include "console_views.h"
#include "drive/wait.h"
#include "screen_size.h"
#include "in_process_client.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

std::string text(const GdkRectangle& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

bool inside(const GdkRectangle& inner, const GdkRectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class ScreenSizeTest : public InProcessClientTest {
 protected:
  void SetUp() override {
    InProcessClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] { return window_->is_maximized(); })) << "never maximised";
    GdkDisplay* display = gdk_display_get_default();
    gdk_monitor_get_workarea(gdk_display_get_monitor(display, 0), &work_area_);
  }

  // The window's own area, menu bar and page, on the screen.
  GdkRectangle content() const {
    GdkRectangle area{0, 0, gdk_window_get_width(native()), gdk_window_get_height(native())};
    gdk_window_get_origin(native(), &area.x, &area.y);
    return area;
  }
  // The frame and the page's area, the window's own area and the work area it must keep to.
  std::string describe() const {
    return InProcessClient::describe() + ", content " + text(content()) + ", work area " +
           text(work_area_);
  }
  // The frame, title bar included, lies in the work area once the window manager is done.
  bool framed_inside_work_area() {
    return eventually([&] { return window_settled(); }) && inside(frame(), work_area_);
  }

  std::string run(const std::string& script) {
    Result<std::string> value = gtk::run_script(window_->web_view(), script, milliseconds(5000));
    return value ? value.value() : "error: " + value.error().message();
  }

  // Scrolls to the control that reaches farthest `toward` ("right" or "bottom") among those
  // the page shows, as a user can scroll (no container that hides its overflow is moved), and
  // clicks it with the pointer: empty once the click reached it, else what went wrong.
  std::string click_farthest_control(const std::string& toward) {
    const std::string found = run(
        "(function () {"
        "  const controls = [...document.querySelectorAll("
        "      'a[href], button, input, select, textarea, [onclick], [tabindex], [role=button]')]"
        "    .filter(e => { const r = e.getBoundingClientRect();"
        "                   return r.width > 0 && r.height > 0 &&"
        "                          getComputedStyle(e).visibility === 'visible'; });"
        "  if (!controls.length) return 'no control';"
        "  const far = e => e.getBoundingClientRect()['" + toward + "'];"
        "  const el = controls.reduce((a, b) => far(b) > far(a) ? b : a);"
        "  el.scrollIntoView({block: 'nearest', inline: 'nearest', behavior: 'instant'});"
        "  for (let e = el.parentElement; e; e = e.parentElement) {"
        "    const s = getComputedStyle(e);"
        "    const hides = v => v === 'hidden' || v === 'clip';"
        "    if ((hides(s.overflowX) && e.scrollLeft) || (hides(s.overflowY) && e.scrollTop))"
        "      return 'scrolled a container that hides its overflow: ' + e.className;"
        "  }"
        "  const r = el.getBoundingClientRect();"
        "  if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight)"
        "    return 'not wholly in view: ' + el.outerHTML.slice(0, 100);"
        "  const x = r.left + r.width / 2, y = r.top + r.height / 2;"
        "  const hit = document.elementFromPoint(x, y);"
        "  if (!hit || (hit !== el && !el.contains(hit)))"
        "    return 'covered: ' + el.outerHTML.slice(0, 100);"
        "  window.__farthest = el;"
        "  window.__reached = false;"
        "  window.addEventListener('click', ev => {"
        "    if (el.contains(ev.target)) window.__reached = true;"
        "    ev.preventDefault();"
        "    ev.stopImmediatePropagation();"
        "  }, {capture: true, once: true});"
        "  return Math.round(x) + ',' + Math.round(y);"
        "})()");
    int x = 0, y = 0;
    if (std::sscanf(found.c_str(), "\"%d,%d\"", &x, &y) != 2) return toward + ": " + found;
    GtkWidget* view = GTK_WIDGET(window_->web_view());
    int in_window_x = 0, in_window_y = 0;
    gtk_widget_translate_coordinates(view, GTK_WIDGET(window_->gtk_window()), x, y, &in_window_x,
                                     &in_window_y);
    click_on_screen(content().x + in_window_x, content().y + in_window_y);
    if (!eventually([&] { return run("window.__reached") == "true"; })) {
      return toward + ": the click never reached " + run("window.__farthest.outerHTML.slice(0, 100)");
    }
    // A click on a choice list opens its list, which would take the next click: shut it.
    press_keys("Escape");
    return "";
  }

  void expect_farthest_controls_clickable(const std::string& where) {
    // A view rises into place as it opens: what a user reaches is where it comes to rest.
    ASSERT_TRUE(gtk::finish_animations(window_->web_view(), milliseconds(10000))) << where;
    for (const char* toward : {"right", "bottom"}) {
      EXPECT_EQ(click_farthest_control(toward), "") << where << ", " << describe();
    }
  }

  GdkRectangle work_area_{};
};

TEST_F(ScreenSizeTest, MaximisedWithinTheWorkArea) {
  // The borders may lie outside the work area; the window's own area and its title bar do not.
  EXPECT_TRUE(eventually([&] {
    GdkRectangle area = content();
    return inside(area, work_area_) && frame().y >= work_area_.y &&
           area.width == work_area_.width;
  })) << describe();
}

TEST_F(ScreenSizeTest, UnmaximisedFitsTheWorkAreaWithItsTitleBar) {
  const bool roomy = work_area_.width >= 1600 && work_area_.height >= 1000;
  window_->unmaximize();
  ASSERT_TRUE(eventually([&] { return !window_->is_maximized(); })) << describe();
  EXPECT_TRUE(framed_inside_work_area()) << describe();
  if (roomy) {
    // Room enough: the page's own 1440×900, centred.
    const Point centred = centred_origin(
        {{work_area_.x, work_area_.y}, {work_area_.width, work_area_.height}}, kMainWindowSize);
    EXPECT_TRUE(eventually([&] {
      return view_size() == kMainWindowSize && frame().x == centred.x && frame().y == centred.y;
    })) << describe();
  } else {
    // The largest frame that fits: as wide or as tall as the work area, or the page's own size.
    EXPECT_TRUE(eventually([&] {
      const GdkRectangle f = frame();
      return (f.width == work_area_.width || view_size().width == kMainWindowSize.width) &&
             (f.height == work_area_.height || view_size().height == kMainWindowSize.height);
    })) << describe();
  }
  // Maximised again and back: the same.
  window_->maximize();
  ASSERT_TRUE(eventually([&] { return window_->is_maximized(); })) << describe();
  request_user_maximize(window_->gtk_window(), false);
  ASSERT_TRUE(eventually([&] { return !window_->is_maximized(); })) << describe();
  EXPECT_TRUE(framed_inside_work_area()) << describe();
}

// In the window as the client starts it, maximised. On a small screen the console's two-column
// views put their side column below the main one: side by side they would scroll sideways, and
// that scroll bar would cover the bottom control.
TEST_F(ScreenSizeTest, FarthestControlsCanBeScrolledToAndClicked) {
  gtk_window_present_with_time(window_->gtk_window(), GDK_CURRENT_TIME);
  ASSERT_TRUE(eventually([&] { return is_active_window(window_->gtk_window()); }));
  WebKitWebView* view = window_->web_view();
  for (const char* tab : {"login", "reg"}) {
    ASSERT_TRUE(
        gtk::load_and_wait(view, "app://localhost/client/login.html", milliseconds(30000)));
    run(std::string("tab('") + tab + "')");
    expect_farthest_controls_clickable(std::string("sign-in page, tab ") + tab);
  }
  ASSERT_TRUE(
      gtk::load_and_wait(view, "app://localhost/client/dashboard.html", milliseconds(30000)));
  for (const char* key : kConsoleViews) {
    run(std::string("go('") + key + "')");
    expect_farthest_controls_clickable(std::string("console view ") + key);
  }
}

}  // namespace
}  // namespace tavix::test
