// However the client program ends — its window's close button, or a signal asking it to end —
// the processes it started end with it at once: its page's web process, even one stopped where
// it can hear nothing, and the engine's network process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "polling.h"
#include "process_tree.h"
#include "client_process.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct Ending {
  const char* name;
  int signal;  // 0: the close button
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

bool is_web_process(pid_t pid) { return process_name(pid).starts_with("WebKitWebProces"); }

std::string still_running(const std::vector<pid_t>& processes) {
  std::string list;
  for (pid_t pid : processes) {
    if (!has_ended(pid)) list += " " + std::to_string(pid) + " (" + process_name(pid) + ")";
  }
  return list;
}

class ClientEndTest : public ::testing::TestWithParam<Ending> {
 protected:
  void TearDown() override {
    for (pid_t pid : started_) {
      if (!has_ended(pid)) kill(pid, SIGKILL);  // a failure leaves nothing running
    }
  }

  std::vector<pid_t> started_;
};

TEST_P(ClientEndTest, EndsEveryProcessItStartedEvenAStoppedPageProcess) {
  const TempFolder home("tavix-client-home");
  auto client = ClientProcess::start({"HOME=" + home.path().string(),
                                      "XDG_CACHE_HOME=" + (home.path() / ".cache").string(),
                                      std::string("PATH=") + std::getenv("PATH")});
  ASSERT_TRUE(client) << client.error().message();
  ClientProcess& running = *client.value();
  ASSERT_TRUE(poll_until(
      [&] {
        started_ = descendants_of(running.pid());
        return std::any_of(started_.begin(), started_.end(), is_web_process);
      },
      seconds(20)));
  for (pid_t pid : started_) {
    if (is_web_process(pid)) kill(pid, SIGSTOP);
  }

  if (GetParam().signal) {
    kill(running.pid(), GetParam().signal);
    const std::optional<int> status = running.ended_within(seconds(20));
    ASSERT_TRUE(status) << "the client is still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
  } else {
    ASSERT_TRUE(running.close());
  }
  // "At once", with room for a busy machine: the bound is no measure of speed.
  EXPECT_TRUE(poll_until([&] { return still_running(started_).empty(); }, milliseconds(1000),
                         milliseconds(10)))
      << "left running 1 s after the client ended:" << still_running(started_);
}

INSTANTIATE_TEST_SUITE_P(Endings, ClientEndTest,
                         ::testing::Values(Ending{"CloseButton", 0}, Ending{"SIGTERM", SIGTERM},
                                           Ending{"SIGINT", SIGINT}, Ending{"SIGHUP", SIGHUP}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace tavix::test
