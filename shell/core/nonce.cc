#include "nonce.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tavix {

uint64_t random_nonce() {
  unsigned char bytes[sizeof(uint64_t)];
  // getentropy only fails for a bad buffer or a kernel without a random source; a page
  // served with a guessable nonce would be worse than no page.
  if (getentropy(bytes, sizeof bytes) != 0) std::abort();
  uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace tavix
