#include "platform/paths/Tilde.h"

namespace qivra::platform {

std::string expandingTilde(std::string_view path, const std::filesystem::path& home) {
    if (path == "~") return home.string();
    if (path.starts_with("~/")) return (home / std::string(path.substr(2))).string();
    return std::string(path);
}

std::string standardizedPath(std::string_view path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

}  // namespace qivra::platform
