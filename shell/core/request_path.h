// From a request URL on the private origin to the asset path and key it names.
#pragma once

#include <string>
#include <string_view>

namespace tavix {

struct RequestPath {
  // The decoded path without its leading "/" ("index.html" for the bare origin); the fallbacks
  // and the content type work from it.
  std::string path;
  // The asset key it names first.
  std::string key;
};

RequestPath resolve_request(std::string_view url);

// "/" put in front of a path, unless it already begins with one (a doubled "/" in the URL).
std::string key_for_path(std::string_view path);

// Percent-decodes `text`; an escape that is not "%" and two hex digits stays as written.
std::string percent_decode(std::string_view text);

// Whether `bytes` are UTF-8 as they stand: no overlongs, surrogates or code points past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// `bytes` as UTF-8 with each invalid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace tavix
