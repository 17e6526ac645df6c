// Case folding for the parts of text that are ASCII by definition: schemes and hosts, header
// names, the names a driver gives its renderer.
#pragma once

#include <string>
#include <string_view>

namespace tavix {

// `text` with "A"–"Z" in lower case; every other byte, UTF-8 included, stays as it is.
inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace tavix
