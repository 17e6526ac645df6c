// A page that keeps a modal dialog open (print() again after every Escape) cannot keep the
// user from quitting or closing the window: the client's own window, as the program builds it.
// Its processes, which the page keeps busy in the dialog's loop, end with it at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <vector>

#include "app/startup.h"
#include "core/origin.h"
#include "drive/script_calls.h"
#include "drive/wait.h"
#include "gtk/platform/gtk_platform.h"
#include "page_harness.h"
#include "process_tree.h"
#include "run_watchdog.h"
#include "in_process_client.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

// The modal dialog standing over a window, if any.
GtkWindow* page_dialog() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* entry = toplevels; entry; entry = entry->next) {
    GtkWindow* window = GTK_WINDOW(entry->data);
    if (gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
        gtk_window_get_transient_for(window)) {
      found = window;
    }
  }
  g_list_free(toplevels);
  return found;
}

class QuitPastPageDialogTest : public InProcessClientTest {
 protected:
  void SetUp() override {
    const std::vector<pid_t> before = descendants_of(getpid());
    InProcessClientTest::SetUp();
    if (HasFatalFailure()) return;
    view_ = window_->web_view();
    ASSERT_TRUE(gtk::spin_until([&] { return !webkit_web_view_is_loading(view_); },
                                milliseconds(20000)));
    for (pid_t pid : descendants_of(getpid())) {
      if (std::find(before.begin(), before.end(), pid) == before.end()) started_.push_back(pid);
    }
    ASSERT_FALSE(started_.empty()) << "the client's web process was not found";
    // A page script that prints again as soon as its print dialog is dismissed.
    gtk::evaluate_script(view_, "(function again() { print(); setTimeout(again, 0); })(); 0",
                         [](Result<std::string>) {});
  }

  // Plays the user's steps: waits for the print dialog, dismisses it with Escape, waits for the
  // page's next one, then takes `last` (the way out under test) and waits for the window to
  // go. The steps run on a timer, which fires inside a dialog's own loop as well: straight-line
  // test code gets control back only once the dialogs are gone. True when all came to pass.
  bool play(std::function<void()> last) {
    GtkWindow* first = nullptr;
    const std::vector<std::function<bool()>> steps = {
        [&] {
          if (!(first = page_dialog())) return false;
          g_object_add_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
          gtk_window_present(first);
          return true;
        },
        [&] {
          if (!first || !is_active_window(first)) return false;
          press_keys("Escape");
          return true;
        },
        [&] {
          GtkWindow* again = page_dialog();
          if (first || !again) return false;
          gtk_window_present(again);
          return true;
        },
        [&] {
          GtkWindow* again = page_dialog();
          if (!again || !is_active_window(again)) return false;
          last();
          return true;
        },
        [&] { return !platform_->window(kMainWindowLabel) && !page_dialog(); },
    };
    struct Player {
      const std::vector<std::function<bool()>>& steps;
      WebKitWebView* view;
      size_t next = 0;
      bool finished = false;
      std::chrono::steady_clock::time_point deadline =
          std::chrono::steady_clock::now() + std::chrono::seconds(60);
    } player{steps, view_};
    g_timeout_add(100, [](gpointer data) -> gboolean {
      auto* self = static_cast<Player*>(data);
      if (self->steps[self->next]()) ++self->next;
      if (self->next < self->steps.size() && std::chrono::steady_clock::now() < self->deadline) {
        return G_SOURCE_CONTINUE;
      }
      if (GtkWindow* stuck = page_dialog()) {  // a failure stops the page, not the tests
        webkit_web_view_terminate_web_process(self->view);
        gtk_window_close(stuck);
      }
      self->finished = true;
      return G_SOURCE_REMOVE;
    }, &player);
    gtk::spin_until([&] { return player.finished; }, milliseconds(120000));
    if (first) g_object_remove_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
    EXPECT_EQ(player.next, steps.size()) << "stuck at step " << player.next;
    return player.next == steps.size();
  }

  // Those of the client's processes that still run, with their names.
  std::string still_running(bool web_processes_only) const {
    std::string list;
    for (pid_t pid : started_) {
      const std::string name = process_name(pid);
      if (has_ended(pid) || (web_processes_only && !name.starts_with("WebKitWebProces"))) continue;
      list += " " + std::to_string(pid) + " (" + name + ")";
    }
    return list;
  }

  // The page's process ends with its window, though the page keeps it busy; the rest ends
  // with the client. "At once", with room for a busy machine: the bounds are no measure of
  // speed.
  void expect_client_processes_end() {
    EXPECT_TRUE(gtk::spin_until([&] { return still_running(true).empty(); }, milliseconds(1000)))
        << "left running 1 s after the window went:" << still_running(true);
    window_ = nullptr;
    platform_ = nullptr;
    client_.reset();
    EXPECT_TRUE(gtk::spin_until([&] { return still_running(false).empty(); }, milliseconds(1000)))
        << "left running 1 s after the client ended:" << still_running(false);
  }

  WebKitWebView* view_ = nullptr;
  std::vector<pid_t> started_;  // the processes the client started
};

TEST_F(QuitPastPageDialogTest, QuitKeyEndsTheApplicationOverAPrintLoop) {
  EXPECT_TRUE(play([] { press_keys("<Control>q"); }));
  RunWatchdog watchdog(std::chrono::seconds(20));
  platform_->run();  // returns at once: nothing is left open
  EXPECT_FALSE(watchdog.fired()) << "run() went on after the application quit";
  expect_client_processes_end();
}

TEST_F(QuitPastPageDialogTest, CloseButtonClosesTheWindowOverAPrintLoop) {
  GtkWindow* main = window_->gtk_window();
  EXPECT_TRUE(play([main] { request_user_close(main); }));
  expect_client_processes_end();
}

}  // namespace
}  // namespace tavix::test
