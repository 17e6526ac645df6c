// CSP hash sources for inline code.
#pragma once

#include <string>
#include <string_view>

namespace tavix::build {

// "'sha256-" + Base64 of the SHA-256 digest of `text` + "'".
std::string sha256_source(std::string_view text);

// The text as a browser hashes an inline script: CR LF and lone CR become LF.
std::string normalize_newlines(std::string_view text);

}  // namespace tavix::build
