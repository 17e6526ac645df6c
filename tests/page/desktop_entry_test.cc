// The client as the desktop starts it from its entry: a process of its own, whose window carries
// the class the entry names, so that the desktop groups the window with the entry and its icon.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "gtk/wait.h"
#include "x_desktop.h"

extern char** environ;

namespace tavix::test {
namespace {

using gtk::milliseconds;
namespace fs = std::filesystem;

std::string desktop_entry_value(const char* key) {
  GKeyFile* entry = g_key_file_new();
  std::string value;
  if (g_key_file_load_from_file(entry, TAVIX_DESKTOP_ENTRY, G_KEY_FILE_NONE, nullptr)) {
    if (gchar* text = g_key_file_get_string(entry, G_KEY_FILE_DESKTOP_GROUP, key, nullptr)) {
      value = text;
      g_free(text);
    }
  }
  g_key_file_free(entry);
  return value;
}

// The client program started with no arguments on this display, with a home of its own so
// that nothing it might write lands where other tests look; ended when this goes.
class StartedClient {
 public:
  StartedClient() {
    char folder_template[] = "/tmp/tavix-client-XXXXXX";
    if (const char* made = mkdtemp(folder_template)) folder_ = made;
    fs::create_directory(folder_ / "home");

    std::vector<std::string> kept;
    for (char** entry = environ; *entry; ++entry) {
      if (!std::string_view(*entry).starts_with("HOME=")) kept.emplace_back(*entry);
    }
    kept.push_back("HOME=" + (folder_ / "home").string());
    std::vector<char*> env;
    for (std::string& variable : kept) env.push_back(variable.data());
    env.push_back(nullptr);

    const std::string log = (folder_ / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT, 0600);
    char* argv[] = {const_cast<char*>(TAVIX_CLIENT_PATH), nullptr};
    if (posix_spawn(&pid_, TAVIX_CLIENT_PATH, &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  ~StartedClient() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(folder_);
  }
  StartedClient(const StartedClient&) = delete;
  StartedClient& operator=(const StartedClient&) = delete;

  pid_t pid() const { return pid_; }
  std::string standard_error() const {
    std::ifstream in(folder_ / "stderr");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
};

TEST(DesktopEntryTest, RunningWindowCarriesTheClassTheEntryNames) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  const std::string entry_class = desktop_entry_value("StartupWMClass");
  ASSERT_FALSE(entry_class.empty());

  StartedClient client;
  ASSERT_GT(client.pid(), 0);
  std::optional<WindowClass> shown;
  ASSERT_TRUE(gtk::spin_until(
      [&] { return (shown = managed_window_class(client.pid())).has_value(); },
      milliseconds(30000)))
      << "no window; the client wrote: " << client.standard_error();
  EXPECT_EQ(shown->name, entry_class);
  EXPECT_EQ(shown->instance, entry_class);
}

}  // namespace
}  // namespace tavix::test
