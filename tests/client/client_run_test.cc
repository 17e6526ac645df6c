// The client program as a desktop starts it, on the test display with a window manager: what it
// leaves behind and how it looks, whatever the environment it is started in.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <vector>

#include "polling.h"
#include "client_process.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

using ::testing::IsEmpty;

class ClientRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(home_.path().empty()); }

  // The least a desktop gives a program it starts: outside a login session there is neither a
  // runtime directory nor a session bus.
  std::vector<std::string> bare_environment() const {
    return {"HOME=" + home_.path().string(),
            "XDG_CACHE_HOME=" + (home_.path() / ".cache").string(),
            std::string("PATH=") + std::getenv("PATH")};
  }

  TempFolder home_{"tavix-client-home"};
};

// With whichever input method the toolkit picks, and with each framework's own.
TEST_F(ClientRunTest, WritesNoFileFromStartToClose) {
  for (const char* input_method : {"", "ibus", "fcitx"}) {
    SCOPED_TRACE(input_method);
    std::vector<std::string> environment = bare_environment();
    if (*input_method) environment.push_back(std::string("GTK_IM_MODULE=") + input_method);
    auto client = ClientProcess::start(environment);
    ASSERT_TRUE(client) << client.error().message();
    EXPECT_TRUE(client.value()->close());
    EXPECT_THAT(files_written_in_home(home_), IsEmpty());
  }
}

TEST_F(ClientRunTest, MenuBarStaysLightUnderADarkThemeFromTheEnvironment) {
  std::vector<std::string> environment = bare_environment();
  environment.push_back("GTK_THEME=Adwaita:dark");
  auto client = ClientProcess::start(environment);
  ASSERT_TRUE(client) << client.error().message();
  // The right end of the menu bar holds no item: only its background shows there, once the
  // window has settled at its size.
  ClientProcess& running = *client.value();
  uint32_t colour = 0;
  auto light = [&] {
    colour = running.pixel(running.size().width - 20, 6);
    const uint32_t red = colour >> 16, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    return (red * 299 + green * 587 + blue * 114) / 1000 > 200;
  };
  EXPECT_TRUE(poll_until(light, std::chrono::seconds(5)))
      << "menu bar colour #" << std::hex << std::setw(6) << std::setfill('0') << colour;
}

}  // namespace
}  // namespace tavix::test
