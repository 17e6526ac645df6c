// The outside opener starts the user's program in the environment the client was started with,
// not in the one the client settled for itself (light theme, no shader cache, no session bus).
// The real client, on the test display, with a stand-in browser that records what it got.
#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "polling.h"
#include "client_process.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::vector<std::string> lines_of(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class OpenerEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));  // the keys go through this display
    char folder_template[] = "/tmp/tavix-opener-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder_template));
    folder_ = folder_template;
    // The desktop's browser for https addresses: a script that writes down its address and
    // its environment.
    const fs::path browser = folder_ / "browser";
    write_file(browser, "#!/bin/sh\n{ echo \"address=$1\"; env; } > \"" +
                            (folder_ / "seen.part").string() + "\"\nmv \"" +
                            (folder_ / "seen.part").string() + "\" \"" + seen().string() +
                            "\"\n");
    fs::permissions(browser, fs::perms::owner_all);
    write_file(folder_ / "data/applications/test-browser.desktop",
               "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + browser.string() +
                   " %u\nMimeType=x-scheme-handler/https;\n");
    write_file(folder_ / "config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n");
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path seen() const { return folder_ / "seen"; }

  // Outside a login session, with a dark desktop theme.
  std::vector<std::string> environment() const {
    return {"HOME=" + (folder_ / "home").string(),
            "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
            std::string("PATH=") + std::getenv("PATH"), "GTK_THEME=Adwaita:dark"};
  }

  fs::path folder_;
};

// The page has painted once a row across it shows more than the background.
bool page_painted(const ClientProcess& client) {
  std::set<uint32_t> colours;
  for (int x = 0; x < client.size().width; x += 40) colours.insert(client.pixel(x, 400));
  return colours.size() > 2;
}

TEST_F(OpenerEnvironmentTest, TheFilingLinkOpensInTheUsersOwnEnvironment) {
  auto started = ClientProcess::start(environment());
  ASSERT_TRUE(started) << started.error().message();
  ClientProcess& client = *started.value();
  ASSERT_TRUE(poll_until([&] { return page_painted(client); }, std::chrono::seconds(30)));
  ASSERT_TRUE(poll_until([&] { return client.is_active(); }, std::chrono::seconds(10)))
      << "the client's window never became the active one";

  // From the top of the landing page, backwards: the footer's link home, then the filing link.
  press_keys("<Shift>Tab");
  press_keys("<Shift>Tab");
  press_keys("Return");
  ASSERT_TRUE(poll_until([&] { return fs::exists(seen()); }, std::chrono::seconds(20)))
      << "the browser was never started";

  const std::vector<std::string> got = lines_of(seen());
  EXPECT_THAT(got, Contains("address=https://beian.miit.gov.cn/"));
  EXPECT_THAT(got, Contains("GTK_THEME=Adwaita:dark"));
  EXPECT_THAT(got, Not(Contains(StartsWith("MESA_SHADER_CACHE_DISABLE="))));
  EXPECT_THAT(got, Not(Contains(StartsWith("DBUS_SESSION_BUS_ADDRESS="))));
  EXPECT_TRUE(client.close());
}

}  // namespace
}  // namespace tavix::test
