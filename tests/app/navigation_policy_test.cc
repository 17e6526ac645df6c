#include "app/navigation_policy.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using Outcome = NavigationOutcome;

TEST(NavigationPolicyTest, OnlyTheApplicationsPagesStayInTheWindow) {
  struct Case {
    const char* address;
    bool by_shell;
    bool by_user;
    Outcome outcome;
  } cases[] = {
      {"app://localhost", true, false, Outcome::kAllow},
      {"app://localhost/client/login.html", false, false, Outcome::kAllow},
      {"app://localhost/client/dashboard.html#pay", false, true, Outcome::kAllow},
      {"APP://LocalHost/index.html", false, false, Outcome::kAllow},
      {"about:blank", true, false, Outcome::kAllow},
      // What a page reaches by itself: a script, a meta refresh, a form posted elsewhere.
      {"about:blank", false, false, Outcome::kRefuse},
      {"about:srcdoc", false, false, Outcome::kRefuse},
      {"https://beian.miit.gov.cn/", false, false, Outcome::kRefuse},
      {"http://example.com/", false, false, Outcome::kRefuse},
      {"ftp://example.com/", false, false, Outcome::kRefuse},
      {"app://evil/index.html", false, false, Outcome::kRefuse},
      {"app://localhost.evil.com/", false, false, Outcome::kRefuse},
      {"app://localhost:8080/", false, false, Outcome::kRefuse},
      {"data:text/html,x", false, false, Outcome::kRefuse},
      {"javascript:alert(1)", false, false, Outcome::kRefuse},
      {"https://beian.miit.gov.cn/", true, false, Outcome::kRefuse},  // the shell loads no site
      // The user asked for it: the outside opener decides, under the open pattern.
      {"https://beian.miit.gov.cn/", false, true, Outcome::kOpenOutside},
      {"about:blank", false, true, Outcome::kOpenOutside},
      {"mailto:sales@korvane.cn", false, true, Outcome::kOpenOutside},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decide_navigation({c.address, c.by_shell, c.by_user}), c.outcome)
        << c.address << " by_shell=" << c.by_shell << " by_user=" << c.by_user;
  }
}

}  // namespace
}  // namespace tavix
