/*
 * Draws 200 nonces and expects no repeats; inserting one already in the set fails.
 */
#include "core/nonce.h"

#include <gtest/gtest.h>

#include <set>

namespace tavix {
namespace {

TEST(NonceTest, EveryNonceIsNewAcrossRefillsOfThePool) {
  std::set<uint64_t> seen;
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(seen.insert(random_nonce()).second) << i;
}

}  // namespace
}  // namespace tavix
