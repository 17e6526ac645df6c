/*
 * Runs Application::start against a fake platform that logs each call, then compares the log with
 * the expected order: appearance, menu, window creation, then title, maximise, present and
 * activate. The failure tests make one step fail and use the last log entry to show that nothing
 * ran after it. Errors from creating the window come back as they are, while later ones come back
 * as Setup errors.
 */
#include "app/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/shell_scripts.h"
#include "core/identity.h"
#include "core/origin.h"
#include "fake_platform.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::FakePlatform;

// The store is static, so the reference stays valid for every application the tests build.
const AssetStore& empty_store() {
  static const AssetStore store({}, {});
  return store;
}

class StartupTest : public ::testing::Test {
 protected:
  Status start(Config config = make_config()) {
    // Kept in the fixture so that the application outlives this call: a test uses the handlers it
    // gave the platform afterwards. Declared last, it is destroyed before the platform and log it
    // was given.
    application_ = std::make_unique<Application>(platform_, std::move(config), empty_store(), log_);
    return application_->start();
  }

  FakePlatform platform_;
  std::ostringstream log_;
  std::unique_ptr<Application> application_;
};

TEST_F(StartupTest, BuildsTheWindowThenTitlesMaximisesAndFocusesIt) {
  ASSERT_TRUE(start());
  EXPECT_THAT(platform_.log, ElementsAre("appearance light", "menu",
                                         "create main app://localhost",
                                         "title TAVIX 智能获客系统 v" + std::string(identity::kVersion), "maximize", "present",
                                         "activate"));
  EXPECT_THAT(log_.str(), IsEmpty());
}

TEST_F(StartupTest, GivesTheWebViewThePageServerTheShellScriptAndTheBridge) {
  ASSERT_TRUE(start());
  const WebContent& content = *platform_.content;
  // The order counts as well as the content.
  EXPECT_THAT(content.document_start_scripts,
              ElementsAre(std::string(shell_page_script()), std::string(keyboard_access_script()),
                          std::string(collector_pacing_script())));
  EXPECT_THAT(content.style_sheets, ElementsAre(std::string(focus_ring_style_sheet()),
                                                std::string(reduced_motion_style_sheet()),
                                                std::string(print_style_sheet())));
  // An empty store has not even the landing page: the server's 404.
  EXPECT_FALSE(content.scheme_handler("app://localhost"));
  Result<std::string> name = content.message_handler(
      {std::string(kMainWindowLabel), std::string(kAppOrigin), "app.name", ""});
  ASSERT_TRUE(name);
  EXPECT_EQ(name.value(), "\"TAVIX智能获客系统\"");
}

TEST_F(StartupTest, AlreadyMaximizedWindowIsNotMaximizedAgain) {
  platform_.windows_start_maximized = true;
  ASSERT_TRUE(start());
  EXPECT_THAT(platform_.log, ::testing::Not(::testing::Contains("maximize")));
  EXPECT_THAT(platform_.log, ::testing::Contains("present"));
}

TEST_F(StartupTest, MinimisedWindowIsNeitherRaisedNorActivated) {
  platform_.windows_start_minimized = true;
  ASSERT_TRUE(start());
  // The window is still maximised, but no "present" or "activate" follows.
  EXPECT_EQ(platform_.log.back(), "maximize");
}

TEST_F(StartupTest, MissingMainWindowFailsAsASetupError) {
  Config config = make_config();
  // The window is created under its other name, so start-up fails only at the lookup of the main
  // window.
  config.windows.front().label = "other";
  Status started = start(config);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().diagnostic(), "Setup(\"主窗口不存在\")");
  // Nothing done after the lookup.
  EXPECT_EQ(platform_.log.back(), "create other app://localhost");
}

TEST_F(StartupTest, TitleFailureStopsTheHookAndKeepsItsMessage) {
  platform_.windows_title_error = Error::Invalid("window title is not UTF-8");
  Status started = start();
  ASSERT_FALSE(started);
  // The error was made as Invalid and comes back as Setup with its message unchanged.
  EXPECT_EQ(started.error().diagnostic(), "Setup(\"window title is not UTF-8\")");
  EXPECT_EQ(platform_.log.back(), "title TAVIX 智能获客系统 v" + std::string(identity::kVersion));
}

TEST_F(StartupTest, WindowCreationFailureComesBackUnchangedBeforeTheHook) {
  platform_.create_error = Error::Window("Couldn't create GtkWindow");
  Status started = start();
  ASSERT_FALSE(started);
  // The Window kind is kept here, unlike a failure of the title.
  EXPECT_EQ(started.error().diagnostic(), "Window(\"Couldn't create GtkWindow\")");
  EXPECT_EQ(platform_.log.back(), "create main app://localhost");
}

TEST(FailStartUpDeathTest, WritesThePrefixAndTheDiagnosticThenAborts) {
  // The death test matches the child process's standard error, hence std::cerr. The parentheses
  // are escaped because the expected text is a regular expression.
  EXPECT_DEATH(fail_start_up(Error::Setup("主窗口不存在"), std::cerr),
               "^启动 TAVIX 智能获客系统桌面客户端失败: Setup\\(\"主窗口不存在\"\\)\n$");
}

}  // namespace
}  // namespace tavix
