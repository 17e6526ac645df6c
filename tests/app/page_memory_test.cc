#include "app/page_memory.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(PageMemoryLimit, IsAQuarterOfTheMachineWithinBounds) {
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  struct Case {
    uint64_t physical;
    unsigned limit_mib;
  } cases[] = {
      {0, 1024},                // unknown: room for the console
      {kGiB / 2, 256},          // tiny machines keep half for themselves
      {kGiB, 512},
      {2 * kGiB, 1024},
      {4 * kGiB, 1024},         // the cheap laptop: a quarter
      {6 * kGiB, 1536},
      {8 * kGiB, 2048},
      {12 * kGiB, 3072},
      {24 * kGiB, 3072},        // no page of the application needs more
      {uint64_t{1} << 40, 3072},
      {1, 1024},                // no machine: taken as unknown
      {63 << 20, 1024},
      {64 << 20, 32},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_memory_limit_mib(c.physical), c.limit_mib) << c.physical << " bytes";
  }
}

}  // namespace
}  // namespace tavix
