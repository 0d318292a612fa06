#include "platform/files/PrivateFolder.h"

#include <sys/stat.h>

#include <cerrno>

namespace qivra::platform {

std::error_code createPrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0) {
            // A umask may have taken bits the owner needs.
            if (::chmod(current.c_str(), 0700) != 0) return {errno, std::generic_category()};
            continue;
        }
        if (errno != EEXIST) return {errno, std::generic_category()};
        struct stat info {};
        if (::stat(current.c_str(), &info) != 0) return {errno, std::generic_category()};
        if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

}  // namespace qivra::platform
