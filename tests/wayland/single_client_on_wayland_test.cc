// One client per session on a Wayland desktop: a second start hands the launcher's activation
// token to the running client, which activates its window with that token. The compositor
// grants the focus only to a token that carries a user's input, as the launcher's does; one the
// client asked for itself is refused. A Wayland client cannot look at the compositor's focus,
// so the test reads what the running client asked of the compositor (WAYLAND_DEBUG).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <chrono>
#include <cstdlib>

#include "child_process.h"
#include "polling.h"
#include "session_bus.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

using std::chrono::seconds;

constexpr const char* kLauncherToken = "tavix-launcher-token-2f9c";

TEST(SingleClientOnWaylandTest, AnotherStartActivatesTheWindowWithTheLaunchersToken) {
  TempFolder home("tavix-wayland-single-home");
  ASSERT_FALSE(home.path().empty());
  auto bus = SessionBus::start();
  ASSERT_TRUE(bus) << bus.error().message();
  const std::vector<std::string> session = {
      "HOME=" + home.path().string(), "XDG_CACHE_HOME=" + (home.path() / ".cache").string(),
      std::string("PATH=") + std::getenv("PATH"),
      "XDG_RUNTIME_DIR=" + std::string(std::getenv("XDG_RUNTIME_DIR")),
      "WAYLAND_DISPLAY=" + std::string(std::getenv("WAYLAND_DISPLAY")), "GDK_BACKEND=wayland",
      bus.value()->environment_entry()};

  std::vector<std::string> traced = session;
  traced.push_back("WAYLAND_DEBUG=client");
  auto first = start_client(traced);
  ASSERT_TRUE(first) << first.error().message();
  // Mapped once it acknowledged the compositor's first configuration of its window.
  ASSERT_TRUE(poll_until(
      [&] {
        return first.value()->standard_error().find("xdg_surface@") != std::string::npos &&
               first.value()->standard_error().find("ack_configure") != std::string::npos;
      },
      seconds(60)))
      << "the client never mapped its window";
  if (first.value()->standard_error().find("\"xdg_activation_v1\"") == std::string::npos) {
    GTEST_SKIP() << "this compositor offers no xdg-activation";
  }

  // A launcher may set an X11 startup id beside the token, or leave a stale one in the
  // environment of what it starts; on Wayland the token is what counts.
  std::vector<std::string> launched = session;
  launched.push_back(std::string("XDG_ACTIVATION_TOKEN=") + kLauncherToken);
  launched.push_back("DESKTOP_STARTUP_ID=x11-launcher-1234-host_TIME5678");
  auto second = start_client(launched);
  ASSERT_TRUE(second) << second.error().message();
  const std::optional<int> status = second.value()->wait_for(seconds(60));
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "the second start wrote: " << second.value()->standard_error();

  const std::string activation = std::string(".activate(\"") + kLauncherToken + "\"";
  EXPECT_TRUE(poll_until(
      [&] { return first.value()->standard_error().find(activation) != std::string::npos; },
      seconds(20)))
      << "the running client never activated its window with the launcher's token";
  first.value()->stop(SIGTERM);
}

}  // namespace
}  // namespace tavix::test
