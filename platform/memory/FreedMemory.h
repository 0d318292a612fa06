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

// The shared objects loaded before the one holding `address`: when that one
// is a module loaded on its own, what the process used without it (the
// module's own libraries were loaded after it). Every mapped one when
// `address` is in none.
std::set<std::string> librariesLoadedBefore(const void* address);

// Lets go of the resident pages of every shared object mapped now but not in
// `kept` that are the file's own (its code and read-only data): for the
// libraries of a feature that was closed and cannot be unloaded. They leave
// the process's resident set at once, also while other processes map the
// same library, and nothing changes for the process: they are read again
// from the page cache (or the file) when next used. Pages the process wrote
// stay. Any thread.
void releaseLibraryPages(const std::set<std::string>& kept);

}  // namespace qivra::platform
