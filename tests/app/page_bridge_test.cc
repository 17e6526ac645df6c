/*
 * Sends a PageBridge the messages a page would send, then checks both the answer and what reached
 * the fake platform. The fixture's send() labels each message with the main window and hands it to
 * the bridge. The fake window's count of user actions decides whether an address may be opened,
 * and the platform's list of opened addresses shows what got through. The tests at the end call
 * origin_of and json_string directly, without the fixture.
 */
#include "app/page_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/identity.h"
#include "core/origin.h"
#include "fake_platform.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::FakePlatform;

class PageBridgeTest : public ::testing::Test {
 protected:
  // The defaults describe a message the bridge accepts, so a test passes only the part it varies.
  // Taking std::string keeps zero bytes inside a command or address.
  Result<std::string> send(std::string command, std::string argument = "",
                           std::string origin = "app://localhost") {
    return bridge_.handle({std::string(kMainWindowLabel), origin, command, argument});
  }

  // Members are built in declaration order, so the config, platform and log must stay above the
  // bridge built from them. Some tests change config_ afterwards and expect the next message to
  // follow the change.
  Config config_ = make_config();
  FakePlatform platform_;
  std::ostringstream log_;
  PageBridge bridge_{config_, platform_, log_};
};

TEST_F(PageBridgeTest, AnswersNameVersionAndWindowState) {
  test::FakeWindow& window = platform_.add_window(kMainWindowLabel);
  window.maximized = true;
  // Answers are JSON text, so a plain name arrives inside quotes.
  EXPECT_EQ(send("app.name").value(), "\"TAVIX智能获客系统\"");
  EXPECT_EQ(send("app.version").value(), "\"" + std::string(identity::kVersion) + "\"");
  // The whole text is compared, so the order of the keys and the lack of spaces count too.
  EXPECT_EQ(send("window.state").value(),
            R"({"label":")" + std::string(kMainWindowLabel) +
                R"(","maximized":true,"minimized":false})");
}

TEST_F(PageBridgeTest, RefusesWhatWouldChangeWindowsTheApplicationOrTheSystem) {
  platform_.add_window(kMainWindowLabel);
  // These names answer kNotAllowed, while a name the bridge does not know answers kInvalid.
  for (const char* command :
       {"window.close", "window.create", "window.setTitle", "window.maximize", "app.hide",
        "app.show", "app.exit", "process.exit", "process.relaunch", "program.run",
        "notification.show", "shell.execute", "shell.spawn", "shell.kill", "shell.run"}) {
    Result<std::string> answer = send(command);
    ASSERT_FALSE(answer) << command;
    EXPECT_EQ(answer.error().kind(), Error::Kind::kNotAllowed) << command;
  }
  EXPECT_THAT(platform_.log, IsEmpty());
}

TEST_F(PageBridgeTest, UnknownCommandIsInvalid) {
  // "appname" and "shellopen" are accepted names without their dot, so they fail if the dot is
  // ever matched loosely.
  for (const char* command : {"", "fs.read", "appname", "shell", "shellopen"}) {
    Result<std::string> answer = send(command);
    ASSERT_FALSE(answer) << command;
    EXPECT_EQ(answer.error().kind(), Error::Kind::kInvalid) << command;
  }
}

TEST_F(PageBridgeTest, AcceptsMessagesOnlyFromTheApplicationsOwnOrigin) {
  for (const char* origin : {"https://beian.miit.gov.cn", "app://evil", "null", "",
                             "app://localhost:8080", "http://localhost"}) {
    // app.name needs no window and no user action, so its refusal can come only from the origin.
    for (const char* command : {"app.name", "shell.open"}) {
      Result<std::string> answer = send(command, "https://example.com/", origin);
      ASSERT_FALSE(answer) << origin << " " << command;
      EXPECT_EQ(answer.error().kind(), Error::Kind::kNotAllowed) << origin;
    }
  }
  EXPECT_THAT(platform_.opened, IsEmpty());
}

TEST_F(PageBridgeTest, OpensOnlyAddressesThatMatchTheOpenPattern) {
  const char* opened[] = {
      "https://beian.miit.gov.cn/", "http://example.com", "mailto:sales@korvane.cn",
      "tel:4008001234", "https://tavix.korvane.cn/h5?x=1#y",
  };
  // The leading space and the capital HTTPS show that matching starts at the first character and
  // minds case.
  const char* refused[] = {
      "javascript:alert(1)", "file:///etc/passwd", "https://", "https://a", "ftp://example.com",
      "tel:+864008001234", "mailto:", "app://localhost/index.html", " https://example.com",
      "HTTPS://example.com",
  };
  test::FakeWindow& window = platform_.add_window(kMainWindowLabel);
  // More actions than there are attempts, so no address is refused for want of one.
  window.user_actions = 100;
  for (const char* address : opened) EXPECT_TRUE(send("shell.open", address)) << address;
  for (const char* address : refused) {
    Result<std::string> answer = send("shell.open", address);
    ASSERT_FALSE(answer) << address;
    EXPECT_EQ(answer.error().kind(), Error::Kind::kNotAllowed) << address;
  }
  EXPECT_THAT(platform_.opened, ElementsAre(opened[0], opened[1], opened[2], opened[3], opened[4]));
  // The five opened addresses take 100 down to 95; the ten refused ones cost nothing.
  EXPECT_EQ(window.user_actions, 95) << "a refused address spends no user action";
}

TEST_F(PageBridgeTest, OpensOneAddressPerUserAction) {
  test::FakeWindow& window = platform_.add_window(kMainWindowLabel);
  auto open_200_times = [&] {
    for (int i = 0; i < 200; ++i) (void)send("shell.open", "https://beian.miit.gov.cn/");
  };
  open_200_times();
  EXPECT_THAT(platform_.opened, IsEmpty()) << "no click, no open";

  // The first request spends the single action, so the second is refused although its address is
  // the same.
  window.user_actions = 1;
  Result<std::string> first = send("shell.open", "https://beian.miit.gov.cn/");
  EXPECT_TRUE(first);
  Result<std::string> second = send("shell.open", "https://beian.miit.gov.cn/");
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind(), Error::Kind::kNotAllowed);
  open_200_times();
  EXPECT_THAT(platform_.opened, ElementsAre("https://beian.miit.gov.cn/"));

  // Only the sender's own window's actions count.
  platform_.add_window("other").user_actions = 1;
  // The main window's action is already spent, and send() names the main window as the sender, so
  // the action in "other" does not help.
  EXPECT_FALSE(send("shell.open", "https://beian.miit.gov.cn/"));
}

TEST_F(PageBridgeTest, ReadsCommandsAndAddressesWhole) {
  platform_.add_window(kMainWindowLabel).user_actions = 10;
  using namespace std::string_literals;
  // The s suffix builds strings with a stored length, so the zero byte and what follows it reach
  // the bridge. A plain literal would be cut at the zero and could pass as a valid command.
  for (const std::string& command : {"shell.open\0ignored"s, "app.name\0"s, "\0shell.open"s}) {
    Result<std::string> answer = send(command, "https://beian.miit.gov.cn/");
    EXPECT_FALSE(answer) << json_string(command);
  }
  // Up to the zero byte both addresses are ones that open, and ten actions are at hand, so only
  // reading the full length explains the refusal.
  for (const std::string& address :
       {"https://beian.miit.gov.cn/\0javascript:alert(1)"s, "https://beian.miit.gov.cn/\0"s}) {
    Result<std::string> answer = send("shell.open", address);
    ASSERT_FALSE(answer) << json_string(address);
    EXPECT_EQ(answer.error().kind(), Error::Kind::kNotAllowed);
  }
  EXPECT_THAT(platform_.opened, IsEmpty());
}

// An address the pattern takes is still refused when the opener could not take it as it is; the
// click stays unspent, so that the next good address opens.
TEST_F(PageBridgeTest, RefusesAddressesTheOpenerCannotTakeAndKeepsTheUserAction) {
  using namespace std::string_literals;
  // Fills the address up to the limit exactly: the prefix has 19 characters, so path has the limit
  // less 19. One more "a" makes the shortest address that is too long.
  const std::string path(kOpenableAddressLimit - std::string("https://ok.example/").size(), 'a');
  struct Case {
    std::string address;
    // Whether the refusal writes a log line: the two addresses that are too long do, those with
    // control characters do not.
    bool logged;
  } cases[] = {
      {"https://ok.example/\r\nX-Injected: 1", false},
      {"https://ok.example/\n", false},
      {"https://ok.example/a\tb", false},
      {"https://ok.example/\x1b[2J", false},
      {"https://ok.example/\x7f", false},
      {"https://ok.example/\u0085", false},  // C1 NEL, as UTF-8
      {"https://ok.example/" + path + "a", true},
      {"https://ok.example/" + std::string(200 * 1024, 'a'), true},
  };
  test::FakeWindow& window = platform_.add_window(kMainWindowLabel);
  window.user_actions = 1;
  for (const Case& c : cases) {
    // Emptied for each case, so that the line count below covers one refusal.
    log_.str("");
    Result<std::string> answer = send("shell.open", c.address);
    ASSERT_FALSE(answer) << json_string(c.address.substr(0, 40));
    EXPECT_EQ(answer.error().kind(), Error::Kind::kNotAllowed);
    const std::string logged = log_.str();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), c.logged ? 1 : 0) << logged;
    // Holds for the address of more than 200 KiB as well, so a page cannot swell the log with one
    // message.
    EXPECT_LT(logged.size(), 400u) << "the log line shows only the address's start";
  }
  EXPECT_THAT(platform_.opened, IsEmpty());
  EXPECT_EQ(window.user_actions, 1);

  const std::string longest = "https://ok.example/" + path;
  // The limit itself is still allowed: an address of exactly this length opens and spends the
  // click that the eight refusals left.
  ASSERT_EQ(longest.size(), kOpenableAddressLimit);
  EXPECT_TRUE(send("shell.open", longest));
  EXPECT_FALSE(send("shell.open", "https://beian.miit.gov.cn/")) << "one open per action";
  EXPECT_THAT(platform_.opened, ElementsAre(longest));
}

TEST_F(PageBridgeTest, OpensNothingWhenLinkOpeningIsOff) {
  // With an action at hand, the refusal can come only from the setting switched off below.
  platform_.add_window(kMainWindowLabel).user_actions = 1;
  config_.link_opening.enabled = false;
  EXPECT_FALSE(send("shell.open", "https://beian.miit.gov.cn/"));
  EXPECT_THAT(platform_.opened, IsEmpty());
}

TEST_F(PageBridgeTest, AnOpenPatternThatDidNotCompileAnswersWithItsError) {
  platform_.add_window(kMainWindowLabel).user_actions = 1;
  // An unclosed group does not compile. The config holds the failed result, and the error comes
  // out only when a page asks to open something, as kInvalid and not as kNotAllowed.
  config_.link_opening.open_pattern = OpenPattern::compile("(");
  Result<std::string> answer = send("shell.open", "https://beian.miit.gov.cn/");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().kind(), Error::Kind::kInvalid);
  EXPECT_THAT(answer.error().message(), ::testing::HasSubstr("open pattern ("));
  EXPECT_THAT(platform_.opened, IsEmpty());
}

// Scheme and host come out in lower case, the port stays, and user name, path, query and fragment
// are dropped. An address with no host or with a scheme that starts with a digit gives "null",
// which the bridge refuses as an origin.
TEST(OriginOf, KeepsSchemeHostAndPort) {
  struct Case {
    const char* url;
    const char* origin;
  } cases[] = {
      {"app://localhost", "app://localhost"},
      {"app://localhost/client/login.html?x=1#f", "app://localhost"},
      {"app://localhost#top", "app://localhost"},
      {"APP://LocalHost/", "app://localhost"},
      {"https://user:pw@example.com:8443/a", "https://example.com:8443"},
      {"about:blank", "null"},
      {"", "null"},
      {"app:///index.html", "null"},
      {"1app://localhost", "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(origin_of(c.url), c.origin) << c.url;
}

TEST(JsonString, EscapesWhatJsonRequires) {
  EXPECT_EQ(json_string("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(json_string("line\nbreak\ttab\x01"), R"("line\nbreak\ttab\u0001")");
  // Text outside ASCII stays as UTF-8 and is not escaped.
  EXPECT_EQ(json_string("智能获客"), "\"智能获客\"");
}

}  // namespace
}  // namespace tavix
