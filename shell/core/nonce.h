#pragma once

#include <cstdint>

namespace tavix {

// A fresh, unpredictable number from the operating system's cryptographic random source.
uint64_t random_nonce();

}  // namespace tavix
