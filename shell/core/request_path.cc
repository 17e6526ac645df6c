#include "request_path.h"

#include <cstdint>
#include <cstring>

#include "config.h"

namespace tavix {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one. Follows
// the well-formed byte table of Unicode (no overlongs, no surrogates, nothing past U+10FFFF).
size_t valid_sequence_length(std::string_view s, size_t* maximal_subpart) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  *maximal_subpart = 1;
  if (lead < 0x80) return 1;

  size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    const unsigned char b = byte(i);
    const bool ok = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!ok) return 0;
    *maximal_subpart = i + 1;
  }
  return length;
}

// Bytes from `from` on that form whole valid sequences; plain ASCII goes eight bytes at a time.
size_t valid_prefix_length(std::string_view bytes, size_t from) {
  size_t i = from;
  while (i < bytes.size()) {
    uint64_t word;
    if (bytes.size() - i >= sizeof word) {
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        i += sizeof word;
        continue;
      }
    }
    size_t subpart;
    const size_t length = valid_sequence_length(bytes.substr(i), &subpart);
    if (length == 0) break;
    i += length;
  }
  return i;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  return valid_prefix_length(bytes, 0) == bytes.size();
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t at = 0;
  for (;;) {
    const size_t end = valid_prefix_length(bytes, at);
    out.append(bytes.substr(at, end - at));
    if (end == bytes.size()) return out;
    // One replacement for each maximal subpart of an ill-formed sequence, as browsers do.
    size_t subpart;
    valid_sequence_length(bytes.substr(end), &subpart);
    out.append(kReplacement);
    at = end + subpart;
  }
}

std::string key_for_path(std::string_view path) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  return "/" + std::string(path);
}

RequestPath resolve_request(std::string_view url) {
  std::string_view text = url.substr(0, url.find_first_of("?#"));

  std::string_view path;
  if (text.starts_with(kAppOrigin)) path = text.substr(kAppOrigin.size());
  if (path.ends_with('/')) path.remove_suffix(1);

  std::string decoded = percent_decode(path);
  if (!is_valid_utf8(decoded)) decoded = to_valid_utf8(decoded);
  if (decoded.empty()) {
    decoded = "index.html";
  } else {
    // The first character, normally the leading "/"; a whole code point, never half of one.
    size_t first = 1;
    while (first < decoded.size() && (static_cast<unsigned char>(decoded[first]) & 0xC0) == 0x80)
      ++first;
    decoded.erase(0, first);
  }
  std::string key = key_for_path(decoded);
  return {std::move(decoded), std::move(key)};
}

}  // namespace tavix
