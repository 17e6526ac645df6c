// A window's page rests while another window is active, or while the desktop's power saver is
// on: the endless animations (the pulsing status dots) stand still at their unanimated look,
// finite animations still finish, and all goes on when the window is in use again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "child_process.h"
#include "drive/wait.h"
#include "gtk/window/x11_window_manager.h"
#include "page_harness.h"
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

// A stand-in for the desktop's power-profiles service on the test program's own system bus.
class PowerProfiles {
 public:
  PowerProfiles() {
    auto started = ChildProcess::start(
        {"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "power_profiles_daemon"},
        environment_without({}));
    if (!started) {
      ADD_FAILURE() << started.error().message();
      return;
    }
    service_ = std::move(started).value();
    bus_ = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    const bool up = bus_ && gtk::spin_until([&] { return has_owner(); }, milliseconds(20000));
    if (!up) ADD_FAILURE() << "the stand-in never came up: " << service_->standard_error();
  }
  ~PowerProfiles() {
    if (bus_) g_object_unref(bus_);
  }

  void set_profile(const char* profile) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kName, "/net/hadess/PowerProfiles", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", kName, "ActiveProfile", g_variant_new_string(profile)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    EXPECT_TRUE(reply) << "the stand-in took no profile";
    if (reply) g_variant_unref(reply);
  }

 private:
  static constexpr const char* kName = "net.hadess.PowerProfiles";

  bool has_owner() {
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kName), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
      g_variant_get(reply, "(b)", &owned);
      g_variant_unref(reply);
    }
    return owned;
  }

  std::unique_ptr<ChildProcess> service_;
  GDBusConnection* bus_ = nullptr;
};

TEST_F(PageRestTest, DotsStandStillWhileThePowerSaverIsOnInTheActiveWindowToo) {
  ASSERT_NE(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), nullptr) << "the test program's own bus";
  PowerProfiles profiles;
  load("client/dashboard.html#home");
  activate(window());
  ASSERT_TRUE(wait_for(kEndlessRunning));

  profiles.set_profile("power-saver");
  EXPECT_TRUE(wait_for(kAtRest, milliseconds(10000)));
  EXPECT_TRUE(finite_animation_finishes());

  profiles.set_profile("balanced");
  EXPECT_TRUE(wait_for(kEndlessRunning, milliseconds(10000))) << "the dots pulse again";
}

}  // namespace
}  // namespace tavix::test
