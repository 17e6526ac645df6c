/*
 * Copies text into a log line unit by unit, a unit being one character or its escape. next_unit()
 * picks the form and says how many input bytes it used; loggable() measures the unit in characters
 * and appends it only if it fits whole.
 */
#include "log_text.h"

#include <cstdio>

namespace tavix {
namespace {

// Not counted against the limit, so a cut text is one character longer than it.
constexpr std::string_view kCutMark = "…";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The escaped form of the character at the start of `text`, and how many bytes it took.
std::string_view next_unit(std::string_view text, size_t* taken, char (&escape)[8]) {
  const auto lead = static_cast<unsigned char>(text[0]);
  *taken = 1;
  if (lead == '\\') return "\\\\";
  if (lead < 0x20 || lead == 0x7F) {
    std::snprintf(escape, sizeof escape, "\\x%02x", lead);
    return escape;
  }
  // After the lead byte 0xC2 the second byte equals the code point: C2 9B is U+009B.
  if (lead == 0xC2 && text.size() > 1) {
    const auto second = static_cast<unsigned char>(text[1]);
    if (second >= 0x80 && second <= 0x9F) {  // U+0080 to U+009F
      *taken = 2;
      std::snprintf(escape, sizeof escape, "\\u%04x", second);
      return escape;
    }
  }
  while (*taken < text.size() && is_continuation(static_cast<unsigned char>(text[*taken]))) {
    ++*taken;
  }
  return text.substr(0, *taken);
}

size_t characters_in(std::string_view unit) {
  size_t count = 0;
  for (char c : unit) count += !is_continuation(static_cast<unsigned char>(c));
  return count;
}

}  // namespace

std::string loggable(std::string_view text, size_t limit) {
  std::string out;
  size_t shown = 0;
  while (!text.empty()) {
    size_t taken;
    char escape[8];
    const std::string_view unit = next_unit(text, &taken, escape);
    const size_t width = characters_in(unit);
    // With limit 5, "ab" and an ESC byte give "ab…", as 2 + 4 is more than 5.
    if (shown + width > limit) return out.append(kCutMark);
    out.append(unit);
    shown += width;
    text.remove_prefix(taken);
  }
  return out;
}

}  // namespace tavix
