// The client program as a desktop starts it, on the test display with a window manager: what it
// leaves behind and how it looks, whatever the environment it is started in.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>
#include <thread>

#include "running_client.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

bool eventually(const std::function<bool()>& holds) {
  for (int tries = 0; tries < 100; ++tries) {
    if (holds()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class ClientRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char home_template[] = "/tmp/tavix-client-home-XXXXXX";
    ASSERT_TRUE(mkdtemp(home_template));
    home_ = home_template;
  }
  void TearDown() override { fs::remove_all(home_); }

  // The least a desktop gives a program it starts: outside a login session there is neither a
  // runtime directory nor a session bus.
  std::vector<std::string> bare_environment() const {
    return {"HOME=" + home_.string(), "XDG_CACHE_HOME=" + (home_ / ".cache").string(),
            std::string("PATH=") + std::getenv("PATH")};
  }

  std::vector<std::string> everything_in_home() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      found.push_back(entry.path().string());
    }
    return found;
  }

  fs::path home_;
};

TEST_F(ClientRunTest, WritesNoFileFromStartToClose) {
  auto client = RunningClient::start(bare_environment());
  ASSERT_TRUE(client) << client.error().message();
  EXPECT_TRUE(client.value()->close());
  EXPECT_THAT(everything_in_home(), IsEmpty());
}

TEST_F(ClientRunTest, MenuBarStaysLightUnderADarkThemeFromTheEnvironment) {
  std::vector<std::string> environment = bare_environment();
  environment.push_back("GTK_THEME=Adwaita:dark");
  auto client = RunningClient::start(environment);
  ASSERT_TRUE(client) << client.error().message();
  // The right end of the menu bar holds no item: only its background shows there, once the
  // window has settled at its size.
  RunningClient& running = *client.value();
  uint32_t colour = 0;
  auto light = [&] {
    colour = running.pixel(running.size().width - 20, 6);
    const uint32_t red = colour >> 16, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    return (red * 299 + green * 587 + blue * 114) / 1000 > 200;
  };
  EXPECT_TRUE(eventually(light))
      << "menu bar colour #" << std::hex << std::setw(6) << std::setfill('0') << colour;
}

}  // namespace
}  // namespace tavix::test
