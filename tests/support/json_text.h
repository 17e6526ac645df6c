// JSON text as a page script returns it, read back: a string literal decoded to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tavix::test {

// A JSON string literal decoded to UTF-8 (escapes and surrogate pairs included); other JSON text
// comes back as it is.
std::string decode_json_text(std::string_view json);

}  // namespace tavix::test
