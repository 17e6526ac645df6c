// A window whose web process dies (here: killed) shows its page again in a fresh process; when
// it dies again within a minute the window says so and waits for the user to try again.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/page_bridge.h"
#include "app/web_process_restarts.h"
#include "drive/wait.h"
#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

// Kills every web process this test program started; how many there were.
int kill_web_processes() {
  int killed = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name;
    char state;
    pid_t parent = 0;
    if (!(stat >> pid >> name >> state >> parent) || parent != getpid()) continue;
    if (name.starts_with("(WebKitWebProce")) {
      kill(std::stoi(pid), SIGKILL);
      ++killed;
    }
  }
  return killed;
}

class WebProcessRecoveryTest : public PageTest {
 protected:
  // The bar the window shows once it has given up, between the menu and the page.
  GtkWidget* gave_up_bar() {
    GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(web_view()));
    GList* children = gtk_container_get_children(GTK_CONTAINER(box));
    GtkWidget* bar = nullptr;
    for (GList* child = children; child; child = child->next) {
      if (GTK_IS_INFO_BAR(child->data)) bar = GTK_WIDGET(child->data);
    }
    g_list_free(children);
    return bar;
  }

  // The console's payment view came back in a fresh document.
  bool shows_the_page_again() {
    return wait_for("document.readyState === 'complete' && window.marked === undefined && "
                    "location.href === " + json_string(kConsole + "#pay"),
                    milliseconds(30000));
  }
};

TEST_F(WebProcessRecoveryTest, ReloadsOnceThenOffersToTryAgain) {
  load("client/dashboard.html#pay");
  GtkWidget* bar = gave_up_bar();
  ASSERT_TRUE(bar);
  EXPECT_FALSE(gtk_widget_get_visible(bar));

  eval("window.marked = true");
  ASSERT_GT(kill_web_processes(), 0);
  ASSERT_TRUE(shows_the_page_again());
  EXPECT_FALSE(gtk_widget_get_visible(bar));

  eval("window.marked = true");
  ASSERT_GT(kill_web_processes(), 0);
  ASSERT_TRUE(wait_until([&] { return gtk_widget_get_visible(bar); }, milliseconds(20000)));
  EXPECT_FALSE(webkit_web_view_is_loading(web_view())) << "no reload after the second death";

  // "Try again", clicked as a user clicks it.
  GtkWidget* window = gtk_widget_get_toplevel(bar);
  gtk_window_present(GTK_WINDOW(window));
  ASSERT_TRUE(wait_until([&] { return is_active_window(GTK_WINDOW(window)); }));
  GList* buttons = gtk_container_get_children(
      GTK_CONTAINER(gtk_info_bar_get_action_area(GTK_INFO_BAR(bar))));
  ASSERT_TRUE(buttons);
  GtkWidget* button = GTK_WIDGET(buttons->data);
  g_list_free(buttons);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(button)), std::string(kWebProcessTryAgain).c_str());
  // The bar slides in: the button is clicked once it has come to rest, standing in a frame
  // where it stood in the frame before.
  struct Rest {
    GtkWidget* window;
    int last_top = -1;
    bool still = false;
  } rest{window};
  const guint tick = gtk_widget_add_tick_callback(
      button,
      +[](GtkWidget* shown, GdkFrameClock*, gpointer data) -> gboolean {
        auto* watched = static_cast<Rest*>(data);
        int left = 0, top = 0;
        gtk_widget_translate_coordinates(shown, watched->window, 0, 0, &left, &top);
        watched->still = std::exchange(watched->last_top, top) == top &&
                         gtk_widget_get_allocated_height(shown) > 1;
        return watched->still ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
      },
      &rest, nullptr);
  const bool came_to_rest = wait_until([&] { return rest.still; });
  if (!came_to_rest) gtk_widget_remove_tick_callback(button, tick);
  ASSERT_TRUE(came_to_rest) << "the bar never came to rest";
  int x = 0, y = 0, origin_x = 0, origin_y = 0;
  gtk_widget_translate_coordinates(button, window, gtk_widget_get_allocated_width(button) / 2,
                                   gtk_widget_get_allocated_height(button) / 2, &x, &y);
  gdk_window_get_origin(gtk_widget_get_window(window), &origin_x, &origin_y);
  click_on_screen(origin_x + x, origin_y + y);
  ASSERT_TRUE(shows_the_page_again());
  EXPECT_FALSE(gtk_widget_get_visible(bar));
  EXPECT_TRUE(gtk_widget_has_focus(GTK_WIDGET(web_view())))
      << "the keyboard stays on the hidden bar";
}

}  // namespace
}  // namespace tavix::test
