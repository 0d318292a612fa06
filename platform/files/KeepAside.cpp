#include "platform/files/KeepAside.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

std::string utcStamp(TimePoint now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(now));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

fs::path keepAside(const fs::path& file, TimePoint now, std::string_view reason) {
    const std::string base = file.stem().string() + "." + std::string(reason) + "-" + utcStamp(now);
    const std::string extension = file.extension().string();
    for (int attempt = 1;; ++attempt) {
        const std::string suffix = attempt == 1 ? "" : "-" + std::to_string(attempt);
        const fs::path target = file.parent_path() / (base + suffix + extension);
        // A hard link fails when the name is taken, so nothing is overwritten.
        if (::link(file.c_str(), target.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                const int error = errno;
                ::unlink(target.c_str());
                throw std::system_error(error, std::generic_category(),
                                        "Cannot move aside " + file.string());
            }
            return target;
        }
        int error = errno;
        if (error == EEXIST) continue;
        // File systems without hard links: check, then rename.
        if (error == EPERM || error == ENOTSUP) {
            std::error_code ignored;
            if (fs::exists(target, ignored)) continue;
            if (::rename(file.c_str(), target.c_str()) == 0) return target;
            error = errno;
        }
        throw std::system_error(error, std::generic_category(),
                                "Cannot move aside " + file.string());
    }
}

}  // namespace qivra::platform
