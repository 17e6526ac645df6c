// The content type of a served file: its first bytes decide, then its path's extension.
#pragma once

#include <string_view>

namespace tavix {

// `path` is the path or key of the file served (not the path requested, which may have fallen
// back to another file), `body` its bytes.
std::string_view content_type(std::string_view path, std::string_view body);

}  // namespace tavix
