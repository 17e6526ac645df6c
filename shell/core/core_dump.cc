#include "core/core_dump.h"

#include <sys/resource.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace tavix {

void forgo_core_dump() {
  // A zero limit stops a core file, and collectors that the core pattern pipes to read it too
  // and keep nothing; but the kernel still starts them, and not every one looks.
  const rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
#if defined(__linux__)
  // A process that is not dumpable is not dumped at all, through a pipe neither.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace tavix
