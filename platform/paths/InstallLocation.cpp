#include "platform/paths/InstallLocation.h"

#include <algorithm>
#include <system_error>

namespace qivra::platform {
namespace {

bool below(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto depth = std::distance(folder.begin(), folder.end());
    if (std::distance(path.begin(), path.end()) <= depth) return false;
    return std::equal(folder.begin(), folder.end(), path.begin());
}

}  // namespace

std::filesystem::path resolvedPath(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : real;
}

bool liesBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    return below(resolvedPath(path), resolvedPath(folder));
}

InstallPlace installPlaceOf(const std::filesystem::path& program,
                            const std::filesystem::path& home) {
    InstallPlace place{resolvedPath(program)};
    const auto& p = place.program;
    place.packageManaged = (below(p, "/usr") && !below(p, "/usr/local")) || below(p, "/opt");
    place.installed = below(p, "/usr") || below(p, "/opt") ||
                      (!home.empty() && below(p, resolvedPath(home / ".local")));
    return place;
}

std::filesystem::path programDataFolder(const std::filesystem::path& program,
                                        const std::filesystem::path& buildTree,
                                        const std::filesystem::path& buildData) {
    const auto real = resolvedPath(program);
    if (!buildTree.empty() && liesBelow(real, buildTree)) return buildData;
    return real.parent_path().parent_path() / "share" / "qivra-pro";
}

}  // namespace qivra::platform
