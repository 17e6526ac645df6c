// How much memory a window's page may take. Past it the engine ends the page's process, and the
// window loads the page afresh as after a crash, so that a runaway page (one that keeps
// allocating) is stopped long before it could take the memory of the user's other programs.
// The console itself needs a few hundred megabytes at most.
#pragma once

#include <cstdint>

namespace tavix {

// The limit in MiB on a machine with `physical_bytes` of memory: a quarter of the machine, but no
// less than 1 GiB unless that is over half of it, and no more than 3 GiB. An unknown figure (0,
// or one under 64 MiB, which no machine that runs the client has) gives 1 GiB.
unsigned page_memory_limit_mib(uint64_t physical_bytes);

// The memory of the machine this runs on, in bytes; 0 when the system does not say.
uint64_t physical_memory_bytes();

}  // namespace tavix
