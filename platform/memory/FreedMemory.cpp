#include "platform/memory/FreedMemory.h"

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>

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

void releaseLibraryPages(const std::set<std::string>& kept) {
    const auto loaded = mappedLibraries();
    const std::set<std::string> mapped(loaded.begin(), loaded.end());
    // "start-end perms offset device inode path", one mapping a line.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        if (path.empty() || kept.contains(path) || !mapped.contains(path)) continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos) continue;
        const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        // A hint: a kernel without MADV_PAGEOUT keeps the pages.
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
    }
}

}  // namespace qivra::platform
