#include "app/page_memory.h"

#include <unistd.h>

#include <algorithm>

namespace tavix {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;
// Room for the console at its largest, many times over.
constexpr uint64_t kLeast = 1024;
// Past this no page of the application is anything but a runaway.
constexpr uint64_t kMost = 3072;
// Less than this cannot be a machine that runs the client: the figure is taken as unknown.
constexpr uint64_t kSmallestMachine = 64;

}  // namespace

unsigned page_memory_limit_mib(uint64_t physical_bytes) {
  const uint64_t machine = physical_bytes / kMiB;
  if (machine < kSmallestMachine) return static_cast<unsigned>(kLeast);
  const uint64_t least = std::min(kLeast, machine / 2);
  return static_cast<unsigned>(std::clamp(machine / 4, least, kMost));
}

uint64_t physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && page_size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)
                                    : 0;
}

}  // namespace tavix
