#include "core/config.h"

#include <gtest/gtest.h>

#include "core/identity.h"

namespace tavix {
namespace {

TEST(ConfigTest, PackageAndMainWindow) {
  const Config config = make_config();
  EXPECT_EQ(config.package.name, "TAVIX智能获客系统");
  EXPECT_EQ(config.package.version.to_string(), identity::kVersion);
  EXPECT_EQ(config.packaging.bundle_identifier, "cn.korvane.tavix");
  // Stops the test here on a mismatch, since the next line indexes the first window.
  ASSERT_EQ(config.windows.size(), 1u);

  const WindowConfig& w = config.windows[0];
  EXPECT_EQ(w.label, kMainWindowLabel);
  EXPECT_EQ(w.title, "TAVIX 智能获客系统 v" + std::string(identity::kVersion));
  EXPECT_EQ(w.content_size(), kMainWindowSize);
  EXPECT_EQ(w.min_size(), (Size{1280, 720}));
  EXPECT_EQ(w.max_size(), std::nullopt);
  EXPECT_EQ(w.position(), std::nullopt);
  EXPECT_EQ(w.theme, Theme::kLight);
  // The flags are joined, so a failure says that one of them differs but not which.
  EXPECT_TRUE(w.center && w.resizable && w.maximizable && w.minimizable && w.closable &&
              w.visible && w.decorations && w.file_drop);
  EXPECT_FALSE(w.fullscreen || w.maximized || w.always_on_top || w.transparent ||
               w.accept_first_mouse);
  EXPECT_EQ(first_address(w.start_page), "app://localhost");
}

TEST(ConfigTest, PolicyTextIsExact) {
  // The literal pieces join into one string, so the space that ends a piece belongs to the policy.
  // Any change in directive order or spacing fails here.
  EXPECT_EQ(make_config().security.content_security_policy,
            "default-src 'self'; img-src 'self' data: https:; style-src 'self' 'unsafe-inline'; "
            "font-src 'self' data:; script-src 'self'; connect-src 'self' https:; "
            "frame-src 'self'");
  EXPECT_TRUE(make_config().security.modification.allows("script-src"));
}

// A size or position is stored as two separate optional halves, and the getter yields a value only
// when both are set. Here min_width without min_height gives no minimum size.
TEST(ConfigTest, PairsApplyOnlyWhenBothHalvesArePresent) {
  WindowConfig w;
  w.min_width = 1280;
  w.x = 10;
  w.max_height = 5;
  EXPECT_EQ(w.min_size(), std::nullopt);
  EXPECT_EQ(w.position(), std::nullopt);
  EXPECT_EQ(w.max_size(), std::nullopt);
  // Completes the pair begun with x = 10 above, so position() turns from empty into {10, 20}.
  w.y = 20;
  EXPECT_EQ(w.position(), (Point{10, 20}));
}

// The app page index.html collapses to the bare origin, other app pages are appended after a
// slash, and an external address is returned as written.
TEST(ConfigTest, StartPagesBecomeFirstAddresses) {
  using K = StartPage::Kind;
  EXPECT_EQ(first_address({K::kAppPage, "index.html"}), "app://localhost");
  EXPECT_EQ(first_address({K::kAppPage, "client/login.html"}),
            "app://localhost/client/login.html");
  EXPECT_EQ(first_address({K::kExternal, "https://example.org/x"}), "https://example.org/x");
}

TEST(ConfigTest, PagePathsResolveAgainstTheOriginAndAddressesStay) {
  const struct {
    const char* page;
    const char* address;
  } cases[] = {
      {"", "app://localhost"},
      {"/", "app://localhost"},
      {"client/dashboard.html#pay", "app://localhost/client/dashboard.html#pay"},
      {"//download.html", "app://localhost/download.html"},
      {"login.html?next=a:b", "app://localhost/login.html?next=a:b"},
      {"app://localhost/index.html", "app://localhost/index.html"},
      {"about:blank", "about:blank"},
      {"https://example.org/a", "https://example.org/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(page_address(c.page), c.address) << c.page;
}

TEST(ConfigTest, OpenPatternDecidesWhatLeavesTheApplication) {
  using namespace std::string_literals;
  // Binding a reference to a member of the temporary Config keeps the whole temporary alive until
  // the test ends.
  const LinkOpening& links = make_config().link_opening;
  // The address is a std::string because the last case holds a zero byte, which a plain C string
  // would end at.
  const struct {
    std::string address;
    bool opens;
  } cases[] = {
      {"https://beian.miit.gov.cn/", true},
      {"http://example.org", true},
      {"mailto:support@example.org", true},
      {"tel:4008001234", true},
      {"https://", false},
      {"https://a", false},  // the pattern wants one more character
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org", false},
      {"app://localhost/index.html", false},
      {"https://-bad.example", false},
      {"HTTPS://example.org", false},
      // The dot matches any byte but "\n" and "\r"; "\w" is ASCII only.
      {"https://a\rb", false},
      {"tel:1\n2", false},
      {"https://ab\r", true},
      {"https://a\xC3\xA9", true},
      {"https://\xC3\xA9x", false},
      {"https://a\0"s, true},
  };
  for (const auto& c : cases) EXPECT_EQ(links.may_open(c.address), c.opens) << c.address;
}

// A matcher that recursed once per character could exhaust the stack on input of this length, so
// the pattern has to be matched without such recursion.
TEST(ConfigTest, OpenPatternTakesAMillionCharacterAddress) {
  const LinkOpening& links = make_config().link_opening;
  EXPECT_TRUE(links.may_open("https://" + std::string(1'000'000, 'a')));
  EXPECT_TRUE(links.may_open("tel:1" + std::string(1'000'000, '.')));
  // Refused at the first character after "://", because a line feed is not a word character.
  EXPECT_FALSE(links.may_open("https://" + std::string(1'000'000, '\n')));
}

TEST(ConfigTest, ABadOpenPatternIsAnErrorAndOpensNothing) {
  Result<OpenPattern> bad = OpenPattern::compile("^(https?://\\w+");
  // The group is never closed, so compiling fails; the error must quote the pattern so that the
  // message shows which one was wrong.
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().kind(), Error::Kind::kInvalid);
  EXPECT_NE(bad.error().message().find("^(https?://\\w+"), std::string::npos);
  // The failed result is stored as it is. The address below is an ordinary one, so its refusal
  // comes from the missing pattern.
  const LinkOpening links{true, bad};
  EXPECT_FALSE(links.may_open("https://example.org"));
}

}  // namespace
}  // namespace tavix
