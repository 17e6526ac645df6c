/*
 * Turns inline code into the quoted hash text that a Content-Security-Policy compares; newlines
 * are normalized in a separate step, which the caller must run first where it is needed.
 */
#include "assetc/page_hashes.h"

#include <openssl/evp.h>

namespace tavix::build {

std::string sha256_source(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_size = 0;
  EVP_Digest(text.data(), text.size(), digest, &digest_size, EVP_sha256(), nullptr);

  // Base64 writes 4 characters for each 3 bytes begun, and EVP_EncodeBlock adds a NUL, hence the +
  // 1. The returned length leaves the NUL out: 44 for a 32-byte digest.
  unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int length = EVP_EncodeBlock(base64, digest, static_cast<int>(digest_size));
  return "'sha256-" + std::string(reinterpret_cast<char*>(base64), static_cast<size_t>(length)) +
         "'";
}

std::string normalize_newlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // Skips the LF of a CR LF pair, so CR CR LF becomes two newlines, not three.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace tavix::build
