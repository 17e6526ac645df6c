// Every response is decompressed afresh into new memory. Returned to the system after each
// request, that memory comes back as fresh pages whose first touch costs the largest page more
// than its decompression; kept by the allocator, it is reused by the next response instead.
#pragma once

namespace tavix {

// Has the C library's allocator keep up to a megabyte it freed for reuse, rather than
// unmapping or trimming them at once. Call once at start; where the allocator offers no such
// setting it does nothing.
void reuse_freed_memory();

}  // namespace tavix
