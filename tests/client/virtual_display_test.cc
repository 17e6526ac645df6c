// The page and client tests' own X server and window manager. They must start however their
// process was started, and whatever other clients come and go on the display meanwhile; the
// window manager must never be dropped on its way in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "virtual_display.h"

#include <X11/Xlib.h>  // last: its macros clash with names above

namespace tavix::test {
namespace {

pid_t parent_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("PPid:")) return static_cast<pid_t>(std::stol(line.substr(5)));
  }
  return -1;
}

// The names of the X displays whose servers `starter` runs, from the servers' lock files.
std::vector<std::string> displays_started_by(pid_t starter) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
    const std::string file = entry.path().filename();
    if (!file.starts_with(".X") || !file.ends_with("-lock")) continue;
    pid_t server = 0;
    std::ifstream(entry.path()) >> server;
    if (server > 0 && parent_of(server) == starter) {
      names.push_back(":" + file.substr(2, file.size() - 7));
    }
  }
  return names;
}

// A client that keeps connecting to the starter's displays and leaving again at once, for as
// long as the starter lives (it ends this one when done; should it die first, so does this).
[[noreturn]] void come_and_go(pid_t starter) {
  while (getppid() == starter) {
    for (const std::string& name : displays_started_by(starter)) {
      if (Display* display = XOpenDisplay(name.c_str())) XCloseDisplay(display);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  _exit(0);
}

TEST(VirtualDisplayTest, StartsFromAJobOutsideALoginWhileOtherClientsComeAndGo) {
  constexpr int kStarts = 5;
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a background job: its own process group, in a session it does not lead
    const pid_t starter = getpid();
    const pid_t neighbour = fork();
    if (neighbour == 0) come_and_go(starter);
    int failed = 0;
    for (int start = 0; start < kStarts && !failed; ++start) {
      auto display = VirtualDisplay::start({640, 480});
      if (!display) {
        std::cerr << "start " << start + 1 << ": " << display.error().message() << "\n";
        failed = start + 1;
      }
    }
    kill(neighbour, SIGKILL);
    waitpid(neighbour, nullptr, 0);
    _exit(failed);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "start " << WEXITSTATUS(status) << " of " << kStarts
                                    << " failed";
}

}  // namespace
}  // namespace tavix::test
