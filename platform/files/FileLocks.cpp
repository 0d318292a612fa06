#include "platform/files/FileLocks.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <sstream>
#include <string>

#include "platform/files/BoundedRead.h"

namespace qivra::platform {

namespace {

// "08:01:1234567": the device (hex major and minor) and inode of a lock.
bool matchesFile(std::string_view field, unsigned major, unsigned minor, unsigned long long inode) {
    unsigned values[2]{};
    for (unsigned& value : values) {
        const auto colon = field.find(':');
        if (colon == std::string_view::npos) return false;
        if (std::from_chars(field.data(), field.data() + colon, value, 16).ec != std::errc())
            return false;
        field.remove_prefix(colon + 1);
    }
    unsigned long long number = 0;
    const auto parsed = std::from_chars(field.data(), field.data() + field.size(), number);
    return parsed.ec == std::errc() && parsed.ptr == field.data() + field.size() &&
           values[0] == major && values[1] == minor && number == inode;
}

}  // namespace

bool isFileLocked(const std::filesystem::path& file, std::string_view procLocks) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    std::istringstream lines{std::string(procLocks)};
    for (std::string line; std::getline(lines, line);) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:1234567 0 EOF"; a waiting
        // lock ("1: -> FLOCK ...") is no lock held.
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind;
        if (kind == "->") continue;
        fields >> mode >> access >> pid >> where;
        if (matchesFile(where, major(info.st_dev), minor(info.st_dev), info.st_ino)) return true;
    }
    return false;
}

bool isFileLocked(const std::filesystem::path& file) {
    const auto table = readFileUpTo("/proc/locks", 16 * 1024 * 1024);
    return table.ok() && isFileLocked(file, table.bytes);
}

}  // namespace qivra::platform
