#include "core/memory_reuse.h"

#include <cstdlib>  // defines __GLIBC__ under the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavix {

void reuse_freed_memory() {
#if defined(__GLIBC__)
  // Above the largest page and the decoder's buffer for it, so that both come from the heap.
  mallopt(M_MMAP_THRESHOLD, 512 << 10);
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}

}  // namespace tavix
