#include "nonce.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tavix {

uint64_t random_nonce() {
  // One call to the kernel fills a per-thread pool for 32 nonces: a call per nonce would cost
  // more than the rest of a page's policy.
  thread_local struct {
    unsigned char bytes[256];
    size_t used = sizeof bytes;
  } pool;
  if (pool.used == sizeof pool.bytes) {
    // getentropy only fails for a bad buffer or a kernel without a random source; a page
    // served with a guessable nonce would be worse than no page.
    if (getentropy(pool.bytes, sizeof pool.bytes) != 0) std::abort();
    pool.used = 0;
  }
  uint64_t value;
  std::memcpy(&value, pool.bytes + pool.used, sizeof value);
  pool.used += sizeof value;
  return value;
}

}  // namespace tavix
