// The content type of a served file: its first bytes decide, then the requested path's extension.
#pragma once

#include <string_view>

namespace tavix {

// `path` is the requested path (not the key the lookup ended on), `body` the bytes served.
std::string_view content_type(std::string_view path, std::string_view body);

}  // namespace tavix
