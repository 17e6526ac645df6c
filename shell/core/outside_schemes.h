// The addresses the client hands to the desktop's own handlers instead of showing them: web
// pages, mail and telephone numbers. The page script that catches such links and the open
// pattern that lets the bridge open them are both assembled from this one list.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavix {

// Each scheme's start as a regular expression, read alike by ECMAScript and RE2.
inline constexpr std::array<std::string_view, 3> kOutsidePrefixes = {"mailto:", "tel:",
                                                                     "https?://"};

// The prefixes as alternatives for a regular expression, each between `before` and `after`:
// "(mailto:X)|(tel:X)|(https?://X)" for "(" and "X)".
inline std::string outside_prefix_alternatives(std::string_view before = "",
                                               std::string_view after = "") {
  std::string alternatives;
  for (std::string_view prefix : kOutsidePrefixes) {
    if (!alternatives.empty()) alternatives += '|';
    alternatives.append(before).append(prefix).append(after);
  }
  return alternatives;
}

}  // namespace tavix
