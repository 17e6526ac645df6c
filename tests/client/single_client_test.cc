// One client per user session, on the test display with a window manager and a session bus of
// the test's own: a start while the client runs, as the desktop makes it from the entry or from
// a terminal, or two starts at the same moment, leave one client with one window, in front,
// showing what it showed, whether it was minimised or behind another application's window.
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>

#include "polling.h"
#include "client_process.h"
#include "session_bus.h"
#include "temp_folder.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using std::chrono::seconds;

// The entry's Exec line as a launcher runs it: split as a shell would, without field codes,
// the program looked up in `path`.
std::vector<std::string> exec_line(const std::string& path) {
  GKeyFile* entry = g_key_file_new();
  std::vector<std::string> argv;
  gchar* exec = nullptr;
  if (g_key_file_load_from_file(entry, TAVIX_DESKTOP_ENTRY, G_KEY_FILE_NONE, nullptr)) {
    exec = g_key_file_get_string(entry, G_KEY_FILE_DESKTOP_GROUP, "Exec", nullptr);
  }
  gchar** words = nullptr;
  if (exec && g_shell_parse_argv(exec, nullptr, &words, nullptr)) {
    for (gchar** word = words; *word; ++word) {
      if (!g_str_has_prefix(*word, "%")) argv.emplace_back(*word);
    }
    g_strfreev(words);
  }
  g_free(exec);
  g_key_file_free(entry);
  if (argv.empty()) return argv;
  std::istringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path program = std::filesystem::path(folder) / argv[0];
    if (access(program.c_str(), X_OK) == 0) {
      argv[0] = program.string();
      break;
    }
  }
  return argv;
}

// Whether the last of the page rows is mostly the landing page footer's colour.
bool shows_footer(const std::vector<uint32_t>& rows, int width) {
  if (width <= 0 || rows.size() < static_cast<size_t>(width)) return false;
  const auto dark = std::count(rows.end() - width, rows.end(), 0x0F172Au);
  return dark > width / 2;
}

bool exited_with_zero(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class SingleClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    ASSERT_FALSE(home_.path().empty());
    auto bus = SessionBus::start();
    ASSERT_TRUE(bus) << bus.error().message();
    bus_ = std::move(bus).value();
  }

  // The program's folder comes first, as the installed program is on a desktop's path.
  std::string session_path() const {
    return std::filesystem::path(TAVIX_CLIENT_PATH).parent_path().string() + ":" +
           std::getenv("PATH");
  }

  // What a desktop session gives the programs it starts, but the display.
  std::vector<std::string> session_environment() const {
    return with_sanitizer_settings({"HOME=" + home_.path().string(),
                                    "XDG_CACHE_HOME=" + (home_.path() / ".cache").string(),
                                    "PATH=" + session_path(), bus_->environment_entry()});
  }

  std::string display_entry() const { return std::string("DISPLAY=") + std::getenv("DISPLAY"); }

  TempFolder home_{"tavix-client-home"};
  std::unique_ptr<SessionBus> bus_;
};

TEST_F(SingleClientTest, AnotherStartPresentsTheRunningWindowAsItWas) {
  auto started = ClientProcess::start(session_environment());
  ASSERT_TRUE(started) << started.error().message();
  ClientProcess& client = *started.value();
  ASSERT_TRUE(poll_until([&] { return client.is_active(); }, seconds(20)));

  // The page moved to where a fresh start never shows it: the landing page's end, whose dark
  // footer then fills the bottom of the window. (End is pressed again until the page has
  // loaded and stands still there.)
  std::vector<uint32_t> shown, previous;
  ASSERT_TRUE(poll_until(
      [&] {
        press_keys("End");
        previous = std::exchange(shown, client.page_rows());
        return shown == previous && shows_footer(shown, client.size().width);
      },
      seconds(60), std::chrono::milliseconds(250)));

  struct Launch {
    const char* how;
    std::vector<std::string> environment;
  };
  std::vector<std::string> from_desktop = session_environment();
  from_desktop.push_back(display_entry());
  from_desktop.push_back("DESKTOP_STARTUP_ID=launcher-1234-test");
  const Launch launches[] = {
      {"from the desktop entry", from_desktop},
      {"from a terminal without a display", session_environment()},
  };
  const std::vector<std::string> argv = exec_line(session_path());
  ASSERT_FALSE(argv.empty());
  for (const Launch& launch : launches) {
    client.minimize();
    ASSERT_TRUE(poll_until([&] { return client.is_minimized(); }, seconds(20))) << launch.how;

    auto second = ChildProcess::start(argv, launch.environment);
    ASSERT_TRUE(second) << second.error().message();
    const std::optional<int> status = second.value()->wait_for(seconds(60));
    EXPECT_TRUE(exited_with_zero(status)) << launch.how << "; it wrote: "
                                          << second.value()->standard_error();
    EXPECT_EQ(second.value()->standard_output() + second.value()->standard_error(), "")
        << launch.how;

    EXPECT_TRUE(poll_until([&] { return !client.is_minimized() && client.is_active(); },
                           seconds(20)))
        << launch.how;
    EXPECT_TRUE(poll_until([&] { return client.page_rows() == shown; }, seconds(20)))
        << launch.how << ": the page is not as it was";
    EXPECT_EQ(client.window_count(), 1) << launch.how;
  }
  EXPECT_TRUE(client.close());
}

// What a user meets most: the window is not minimised but behind another application's window,
// and the user starts the client again from the desktop's launcher. The launcher's startup id
// carries the time of that launch, later than anything done in the other window; with it, the
// window manager lets the running window come forward and take the focus.
TEST_F(SingleClientTest, AnotherStartRaisesTheWindowFromBehindAnotherApplication) {
  auto started = ClientProcess::start(session_environment());
  ASSERT_TRUE(started) << started.error().message();
  ClientProcess& client = *started.value();
  ASSERT_TRUE(poll_until([&] { return client.is_active(); }, seconds(20)));

  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(other), "another application");
  gtk_window_set_default_size(GTK_WINDOW(other), 1600, 1000);
  gtk_widget_show(other);
  gtk_window_maximize(GTK_WINDOW(other));
  ASSERT_TRUE(poll_until(
      [&] {
        while (gtk_events_pending()) gtk_main_iteration();
        if (!is_active_window(GTK_WINDOW(other))) {
          gtk_window_present_with_time(GTK_WINDOW(other), server_time(GTK_WINDOW(other)));
        }
        return is_active_window(GTK_WINDOW(other)) && !client.is_active();
      },
      seconds(20), std::chrono::milliseconds(250)))
      << "the other application's window never came in front";

  std::vector<std::string> from_desktop = session_environment();
  from_desktop.push_back(display_entry());
  from_desktop.push_back("DESKTOP_STARTUP_ID=launcher-" + std::to_string(getpid()) + "-test_TIME" +
                         std::to_string(server_time(GTK_WINDOW(other))));
  auto second = ChildProcess::start(exec_line(session_path()), from_desktop);
  ASSERT_TRUE(second) << second.error().message();
  const std::optional<int> status = second.value()->wait_for(seconds(60));
  EXPECT_TRUE(exited_with_zero(status)) << "it wrote: " << second.value()->standard_error();

  EXPECT_TRUE(poll_until(
      [&] {
        while (gtk_events_pending()) gtk_main_iteration();
        return client.is_active() && !is_active_window(GTK_WINDOW(other));
      },
      seconds(20)))
      << "the window stayed behind the other application's";
  gtk_widget_destroy(other);
  EXPECT_TRUE(client.close());
}

TEST_F(SingleClientTest, TwoStartsAtOnceEndWithOneClient) {
  std::vector<std::string> environment = session_environment();
  environment.push_back(display_entry());
  auto first = start_client(environment);
  auto second = start_client(environment);
  ASSERT_TRUE(first && second);

  // Whichever took the name first is the client; the other hands over and ends.
  std::unique_ptr<ChildProcess> ended, running;
  ASSERT_TRUE(poll_until(
      [&] {
        if (first.value()->wait_for(std::chrono::milliseconds(0))) {
          ended = std::move(first).value();
          running = std::move(second).value();
        } else if (second.value()->wait_for(std::chrono::milliseconds(0))) {
          ended = std::move(second).value();
          running = std::move(first).value();
        }
        return ended != nullptr;
      },
      seconds(60)));
  EXPECT_TRUE(exited_with_zero(ended->wait_for(seconds(0))))
      << "it wrote: " << ended->standard_error();

  auto client = ClientProcess::attach(std::move(running));
  ASSERT_TRUE(client) << client.error().message();
  EXPECT_EQ(client.value()->window_count(), 1);
  EXPECT_TRUE(poll_until([&] { return client.value()->is_active(); }, seconds(20)));
  EXPECT_TRUE(client.value()->close());
}

}  // namespace
}  // namespace tavix::test
