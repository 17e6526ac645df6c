// A window whose web process dies (here: killed) shows its page again in a fresh process; when
// it dies again within a minute the window says so and waits for the user to try again. A page
// whose process stops answering (here: stopped) is shown as such until it answers again. The
// bars' buttons are named for assistive technologies and reached with Tab and Shift+Tab.
// The window is the page harness's one for the whole program, and it counts its page's deaths
// over a minute: run these again in a fresh program, not with --gtest_repeat.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/page_bars.h"
#include "app/page_bridge.h"
#include "app/web_process_restarts.h"
#include "drive/wait.h"
#include "gtk/web_content/unresponsive_page.h"
#include "page_harness.h"
#include "process_tree.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

// Sends `signal` to every web process this test program started; how many there were.
int signal_web_processes(int signal) {
  int signalled = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name;
    char state;
    pid_t parent = 0;
    if (!(stat >> pid >> name >> state >> parent) || parent != getpid()) continue;
    if (name.starts_with("(WebKitWebProce")) {
      kill(std::stoi(pid), signal);
      ++signalled;
    }
  }
  return signalled;
}


// The buttons of a bar, its own internal ones (the close button, hidden) included.
std::vector<GtkWidget*> all_buttons(GtkWidget* widget) {
  std::vector<GtkWidget*> found;
  if (GTK_IS_BUTTON(widget)) found.push_back(widget);
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer into) {
          auto* list = static_cast<std::vector<GtkWidget*>*>(into);
          for (GtkWidget* button : all_buttons(child)) list->push_back(button);
        },
        &found);
  }
  return found;
}

// The buttons a bar shows, from left to right.
std::vector<GtkWidget*> shown_buttons(GtkWidget* bar) {
  std::vector<GtkWidget*> shown;
  GList* buttons =
      gtk_container_get_children(GTK_CONTAINER(gtk_info_bar_get_action_area(GTK_INFO_BAR(bar))));
  for (GList* button = buttons; button; button = button->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(button->data))) {
      shown.push_back(GTK_WIDGET(button->data));
    }
  }
  g_list_free(buttons);
  std::sort(shown.begin(), shown.end(), [](GtkWidget* a, GtkWidget* b) {
    GtkAllocation left{}, right{};
    gtk_widget_get_allocation(a, &left);
    gtk_widget_get_allocation(b, &right);
    return left.x < right.x;
  });
  return shown;
}

std::string accessible_name(GtkWidget* widget) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
  return name ? name : "";
}

class WebProcessRecoveryTest : public PageTest {
 protected:
  // The bar between the menu and the page whose message is `message`.
  GtkWidget* bar_saying(std::string_view message) {
    GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(web_view()));
    GList* children = gtk_container_get_children(GTK_CONTAINER(box));
    GtkWidget* bar = nullptr;
    for (GList* child = children; child; child = child->next) {
      if (!GTK_IS_INFO_BAR(child->data)) continue;
      GList* texts = gtk_container_get_children(
          GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(child->data))));
      if (texts && GTK_IS_LABEL(texts->data) &&
          gtk_label_get_text(GTK_LABEL(texts->data)) == message) {
        bar = GTK_WIDGET(child->data);
      }
      g_list_free(texts);
    }
    g_list_free(children);
    return bar;
  }
  // Ends the page's web process as a crash does; false when it cannot be told from the others.
  // Only that process: the client's other window has one of its own, which may just have been
  // started again, and the engine aborts when a process it is still starting ends.
  bool kill_page_process() {
    const pid_t page = page_process();
    return page > 0 && kill(page, SIGKILL) == 0;
  }

  // The web process the page runs in: of this program's web processes, the one whose memory
  // grows by the block the page writes now. 0 when not exactly one does.
  pid_t page_process() {
    constexpr long kBlockKib = 256 * 1024;
    std::map<pid_t, long> before;
    for (pid_t pid : descendants_of(getpid())) {
      if (!process_name(pid).starts_with("WebKitWebProce")) continue;
      before[pid] = resident_kib(pid).value_or(0);
    }
    eval("window.block = new Uint8Array(" + std::to_string(kBlockKib * 1024) + ").fill(1); 0");
    pid_t grown = 0;
    for (const auto& [pid, kib] : before) {
      if (resident_kib(pid).value_or(0) - kib < kBlockKib * 3 / 4) continue;
      if (grown) return 0;
      grown = pid;
    }
    return grown;
  }

  // The bar the window shows once it has given up.
  GtkWidget* gave_up_bar() { return bar_saying(kWebProcessGaveUpMessage); }
  GtkWidget* not_responding_bar() { return bar_saying(kPageNotRespondingMessage); }

  // Stops the page's process and presses a key in it, which the engine then waits on: true once
  // `bar` shows the page as not answering.
  bool stop_page_until_shown(GtkWidget* bar) {
    gtk_window_present(window());
    if (!wait_until([&] { return is_active_window(window()); })) return false;
    gtk_widget_grab_focus(GTK_WIDGET(web_view()));
    if (signal_web_processes(SIGSTOP) <= 0) return false;
    press("Down");
    return wait_until([&] { return gtk_widget_get_visible(bar); }, milliseconds(30000));
  }

  // Keys pressed on the X server, not waited for in the page: it may not be answering.
  static void press(std::string_view keys) { tavix::test::press_keys(keys); }

  GtkWidget* focus() const { return gtk_window_get_focus(window()); }
  GtkWindow* window() const {
    return GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(web_view())));
  }

  // Every button of the bar has a name, and Tab from the page reaches its buttons in order,
  // Shift+Tab from the page its last one; past them the page has the keyboard again.
  void expect_named_and_reached_with_tab(GtkWidget* bar, const std::vector<std::string>& labels) {
    for (GtkWidget* button : all_buttons(bar)) {
      EXPECT_NE(accessible_name(button), "") << "a button of the bar has no accessible name";
    }
    const std::vector<GtkWidget*> buttons = shown_buttons(bar);
    ASSERT_EQ(buttons.size(), labels.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(accessible_name(buttons[i]), labels[i]);
    }
    gtk_window_present(window());
    ASSERT_TRUE(wait_until([&] { return is_active_window(window()); }));
    // The bar slides in: its buttons take the keyboard once they are on the screen.
    ASSERT_TRUE(wait_until([&] {
      return gtk_widget_get_mapped(buttons.front()) &&
             gtk_widget_get_allocated_height(buttons.front()) > 1;
    }));
    auto focused = [&](GtkWidget* widget) {
      return wait_until([&] { return focus() == widget; });
    };
    gtk_widget_grab_focus(GTK_WIDGET(web_view()));
    for (GtkWidget* button : buttons) {
      press("Tab");
      EXPECT_TRUE(focused(button)) << "Tab did not reach "
                                   << gtk_button_get_label(GTK_BUTTON(button));
    }
    press("Tab");
    EXPECT_TRUE(focused(GTK_WIDGET(web_view()))) << "Tab past the bar";
    press("<Shift>Tab");
    EXPECT_TRUE(focused(buttons.back())) << "Shift+Tab from the page";
    for (auto button = buttons.rbegin() + 1; button != buttons.rend(); ++button) {
      press("<Shift>Tab");
      EXPECT_TRUE(focused(*button)) << "Shift+Tab did not reach "
                                    << gtk_button_get_label(GTK_BUTTON(*button));
    }
    gtk_widget_grab_focus(GTK_WIDGET(web_view()));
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
  ASSERT_TRUE(kill_page_process());
  ASSERT_TRUE(shows_the_page_again());
  EXPECT_FALSE(gtk_widget_get_visible(bar));

  eval("window.marked = true");
  ASSERT_TRUE(kill_page_process());
  ASSERT_TRUE(wait_until([&] { return gtk_widget_get_visible(bar); }, milliseconds(20000)));
  EXPECT_FALSE(webkit_web_view_is_loading(web_view())) << "no reload after the second death";
  expect_named_and_reached_with_tab(bar, {std::string(kWebProcessTryAgain)});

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

// The engine finds the page not answering only when it waits on it, as for a key press.
TEST_F(WebProcessRecoveryTest, ShowsAPageThatStopsAnsweringUntilItAnswers) {
  load("client/dashboard.html#pay");
  GtkWidget* bar = not_responding_bar();
  ASSERT_TRUE(bar);
  EXPECT_FALSE(gtk_widget_get_visible(bar));
  const bool shown = stop_page_until_shown(bar);
  if (shown) {
    expect_named_and_reached_with_tab(
        bar, {std::string(kPageWait), std::string(kPageReload)});
  }
  signal_web_processes(SIGCONT);
  ASSERT_TRUE(shown) << "the stopped page was never shown as not answering";
  EXPECT_TRUE(wait_until([&] { return !gtk_widget_get_visible(bar); }, milliseconds(30000)))
      << "the bar stayed after the page answered";
  EXPECT_TRUE(wait_for("location.hash === '#pay'"));
}

TEST_F(WebProcessRecoveryTest, ReloadsAPageThatStoppedAnsweringWhenAsked) {
  load("client/dashboard.html#pay");
  eval("window.marked = true");
  GtkWidget* bar = not_responding_bar();
  ASSERT_TRUE(bar);
  const bool shown = stop_page_until_shown(bar);
  if (!shown) signal_web_processes(SIGCONT);
  ASSERT_TRUE(shown) << "the stopped page was never shown as not answering";

  // "重新载入", chosen with the keyboard.
  press("<Shift>Tab");
  ASSERT_TRUE(wait_until([&] { return focus() == shown_buttons(bar).back(); }));
  press("space");
  ASSERT_TRUE(shows_the_page_again());
  EXPECT_FALSE(gtk_widget_get_visible(bar));
  EXPECT_FALSE(gtk_widget_get_visible(gave_up_bar())) << "a reload asked for is no crash";
  EXPECT_TRUE(gtk_widget_has_focus(GTK_WIDGET(web_view())));
  signal_web_processes(SIGCONT);  // none is left stopped, whatever happened
}

}  // namespace
}  // namespace tavix::test
