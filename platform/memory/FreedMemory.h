#pragma once

#include <set>
#include <string>
#include <vector>

namespace qivra::platform {

// Hands memory the allocator keeps after large frees back to the system.
// Decoding a document builds a parse tree several times the size of the
// file; without this the process keeps its pages for good. Takes a few
// milliseconds; call it after such a peak, not on every small free.
void releaseFreedMemory();

// The shared objects mapped now, by their real paths (links resolved), in
// the order they were loaded.
std::vector<std::string> mappedLibraries();

// Asks the kernel to reclaim the resident pages of every shared object mapped
// now but not in `kept`: for the libraries of a feature that was closed and
// cannot be unloaded. Nothing changes for the process: pages read from a file
// are read again when next used, pages it wrote stay (or go to swap).
// Any thread.
void releaseLibraryPages(const std::set<std::string>& kept);

}  // namespace qivra::platform
