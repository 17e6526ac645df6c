// The snapshot command's width and height arguments.
#pragma once

#include <optional>
#include <string_view>

namespace tavix {

// A size in logical pixels written as whole decimal digits, from 1 to 16384; nothing otherwise.
std::optional<int> parse_size(std::string_view text);

}  // namespace tavix
