// The console's views, by the keys its side bar opens them with, in the side bar's order: the
// one list for the tests that go through every view (ConsoleTest checks it against the side bar).
#pragma once

#include <string>
#include <vector>

namespace tavix::test {

inline constexpr const char* kConsoleViews[] = {"home",   "auto", "lib", "svc",      "mkt", "free",
                                                "linked", "biz",  "crm", "auto-cfg", "pay", "acct"};

// The page of each view, "client/dashboard.html#home" and on, in the same order.
inline std::vector<std::string> console_view_pages() {
  std::vector<std::string> pages;
  for (const char* view : kConsoleViews) {
    pages.push_back(std::string("client/dashboard.html#") + view);
  }
  return pages;
}

}  // namespace tavix::test
