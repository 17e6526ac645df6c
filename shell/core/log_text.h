// Text a request brought in, made safe for one line of standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavix {

// How many characters of a requested path a log line shows at most.
inline constexpr size_t kLoggedPathLimit = 256;

// `text` (UTF-8) with every control character (C0, DEL, C1) and "\" written as an escape
// ("\x1b", "\u009b", "\\"), so that it can neither move the terminal nor start a line of its
// own; cut after `limit` characters of the escaped form, never inside an escape, and then
// ended by "…".
std::string loggable(std::string_view text, size_t limit = kLoggedPathLimit);

}  // namespace tavix
