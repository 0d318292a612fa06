#include "platform/memory/FreedMemory.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qivra::platform {

void releaseFreedMemory() {
    ::malloc_trim(0);
}

std::vector<std::string> mappedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name == nullptr || info->dlpi_name[0] != '/') return 0;
            std::error_code error;
            const auto real = std::filesystem::canonical(info->dlpi_name, error);
            if (!error) static_cast<std::vector<std::string>*>(out)->push_back(real.string());
            return 0;
        },
        &names);
    return names;
}

std::set<std::string> librariesLoadedBefore(const void* address) {
    const auto loaded = mappedLibraries();
    Dl_info holder{};
    std::error_code error;
    if (::dladdr(address, &holder) == 0 || holder.dli_fname == nullptr)
        return {loaded.begin(), loaded.end()};
    const auto module = std::filesystem::canonical(holder.dli_fname, error).string();
    return {loaded.begin(), std::find(loaded.begin(), loaded.end(), module)};
}

namespace {

// In /proc/self/pagemap, one 64-bit entry a page: bit 63 says it is in
// memory, bit 61 that it is a page of the file (or shared), not the
// process's own copy of one.
constexpr std::uint64_t pagePresent = std::uint64_t{1} << 63;
constexpr std::uint64_t pageOfFile = std::uint64_t{1} << 61;

// Drops this process's hold on the resident pages of [start, end) that are
// the file's own: they are read again from the page cache (or the file)
// when next touched. Pages the process wrote (relocations) are its only
// copy and stay. The mapping must not be writable, so no page turns into a
// copy between the look and the drop.
void dropFilePages(int pagemap, std::uintptr_t start, std::uintptr_t end) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::vector<std::uint64_t> entries((end - start) / page);
    const auto wanted = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
    if (::pread(pagemap, entries.data(), static_cast<std::size_t>(wanted),
                static_cast<off_t>(start / page * sizeof(std::uint64_t))) != wanted) {
        return;
    }
    std::size_t first = 0;
    while (first < entries.size()) {
        const auto droppable = [](std::uint64_t entry) {
            return (entry & (pagePresent | pageOfFile)) == (pagePresent | pageOfFile);
        };
        if (!droppable(entries[first])) {
            ++first;
            continue;
        }
        std::size_t last = first + 1;
        while (last < entries.size() && droppable(entries[last]))
            ++last;
        ::madvise(reinterpret_cast<void*>(start + first * page), (last - first) * page,
                  MADV_DONTNEED);
        first = last;
    }
}

}  // namespace

void releaseLibraryPages(const std::set<std::string>& kept) {
    const auto loaded = mappedLibraries();
    const std::set<std::string> mapped(loaded.begin(), loaded.end());
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return;
    // "start-end perms offset device inode path", one mapping a line.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        if (path.empty() || kept.contains(path) || !mapped.contains(path)) continue;
        // Data and relocations written at load are the process's own.
        if (perms.size() < 4 || perms[1] == 'w' || perms[3] != 'p') continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos) continue;
        dropFilePages(pagemap, std::stoull(range.substr(0, dash), nullptr, 16),
                      std::stoull(range.substr(dash + 1), nullptr, 16));
    }
    ::close(pagemap);
}

}  // namespace qivra::platform
