#pragma once

namespace qivra::platform {

// Hands memory the allocator keeps after large frees back to the system.
// Decoding a document builds a parse tree several times the size of the
// file; without this the process keeps its pages for good. Takes a few
// milliseconds; call it after such a peak, not on every small free.
void releaseFreedMemory();

}  // namespace qivra::platform
