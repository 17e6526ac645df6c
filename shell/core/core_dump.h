// Ending the process without a core file, for failures that lie in its surroundings (no display,
// for instance) rather than in the program: a core file of a program that did nothing wrong only
// costs the user disk space. A fault anywhere else still dumps as the system allows.
#pragma once

namespace tavix {

// From now on this process writes no core file, neither to a file nor to a crash collector
// the system's core pattern pipes to.
void forgo_core_dump();

}  // namespace tavix
