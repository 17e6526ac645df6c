// Where the client's pages live: the private scheme and host every page is served under, and the
// label of the window the client opens them in.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tavix {

inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppHost = "localhost";

namespace origin_text {
inline constexpr std::string_view kSeparator = "://";
inline constexpr auto kText = [] {
  std::array<char, kAppScheme.size() + kSeparator.size() + kAppHost.size()> text{};
  auto out = std::copy(kAppScheme.begin(), kAppScheme.end(), text.begin());
  out = std::copy(kSeparator.begin(), kSeparator.end(), out);
  std::copy(kAppHost.begin(), kAppHost.end(), out);
  return text;
}();
}  // namespace origin_text

// The private origin every page is served under: "app://localhost".
inline constexpr std::string_view kAppOrigin(origin_text::kText.data(), origin_text::kText.size());

// The window the client opens at start, the one the start-up hook finds.
inline constexpr std::string_view kMainWindowLabel = "main";

}  // namespace tavix
