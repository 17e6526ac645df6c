/*
 * Parses a size argument strictly, independent of locale.
 */
#include "snapshot/size_argument.h"

#include <charconv>

namespace tavix {

std::optional<int> parse_size(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For "80px", from_chars reports success with 80; only the end comparison rejects it.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) {
    return std::nullopt;
  }
  return value;
}

}  // namespace tavix
