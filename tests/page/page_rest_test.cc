// A window's page rests while another window is active, or while the desktop's power saver is
// on: the endless animations (the pulsing status dots) stand still at their unanimated look,
// finite animations still finish, and all goes on when the window is in use again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drive/wait.h"
#include "gtk/window/x11_window_manager.h"
#include "page_harness.h"
#include "power_profiles.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using std::chrono::milliseconds;

constexpr const char* kEndlessRunning =
    "document.getAnimations().some(a => a.playState === 'running' &&"
    "    a.effect.getComputedTiming().endTime === Infinity)";
// At rest: no endless animation runs, and every pulsing dot is fully drawn.
constexpr const char* kAtRest =
    "!document.getAnimations().some(a => a.playState === 'running' &&"
    "    a.effect.getComputedTiming().endTime === Infinity) &&"
    "[...document.querySelectorAll('.pulse')].every(e => getComputedStyle(e).opacity === '1')";

class PageRestTest : public PageTest {
 protected:
  GtkWindow* window() const {
    return GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(web_view())));
  }
  // A finite animation started now runs to its end.
  bool finite_animation_finishes() {
    eval("window.finiteDone = false;"
         "document.body.animate([{ opacity: 1 }, { opacity: 0.99 }], 300).finished"
         "    .then(() => { window.finiteDone = true; }); true");
    return wait_for("window.finiteDone");
  }
  void activate(GtkWindow* which) {
    gtk_window_present_with_time(which, gtk::activation_time(GTK_WIDGET(which)));
    EXPECT_TRUE(gtk::spin_until([&] { return is_active_window(which); }, milliseconds(5000)));
  }
};

TEST_F(PageRestTest, DotsStandStillWhileAnotherWindowIsActiveAndGoOnWhenThisOneIsAgain) {
  for (const char* page : {"", "client/dashboard.html#home"}) {
    load(page);
    activate(window());
    ASSERT_TRUE(wait_for(kEndlessRunning)) << page << ": the status dots pulse";

    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(other), 300, 200);
    gtk_window_move(GTK_WINDOW(other), 2000, 100);  // clear of the page's window
    gtk_widget_show_all(other);
    activate(GTK_WINDOW(other));
    EXPECT_TRUE(wait_for(kAtRest)) << page;
    EXPECT_TRUE(finite_animation_finishes()) << page;
    if (std::string(page).empty()) {
      load("client/dashboard.html#pay");  // a page opened while resting rests too
      EXPECT_TRUE(wait_for(kAtRest));
    }

    activate(window());
    EXPECT_TRUE(wait_for(kEndlessRunning)) << page << ": the dots pulse again";
    gtk_widget_destroy(other);
  }
}

TEST_F(PageRestTest, DotsStandStillWhileThePowerSaverIsOnInTheActiveWindowToo) {
  const char* bus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  ASSERT_NE(bus, nullptr) << "the test program's own bus";
  auto profiles = PowerProfiles::start(bus, "balanced");
  ASSERT_TRUE(profiles) << profiles.error().message();
  load("client/dashboard.html#home");
  activate(window());
  ASSERT_TRUE(wait_for(kEndlessRunning));

  ASSERT_TRUE(profiles.value()->set_profile("power-saver"));
  EXPECT_TRUE(wait_for(kAtRest, milliseconds(10000)));
  EXPECT_TRUE(finite_animation_finishes());

  ASSERT_TRUE(profiles.value()->set_profile("balanced"));
  EXPECT_TRUE(wait_for(kEndlessRunning, milliseconds(10000))) << "the dots pulse again";
}

}  // namespace
}  // namespace tavix::test
