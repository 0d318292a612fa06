#include "plugins/files-system/file-operations/ItemPlacement.h"

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <system_error>

#include "platform/random/SecureRandom.h"

namespace qivra::plugins::files {

namespace fs = std::filesystem;

fs::path itemLocation(const fs::path& path) {
    const fs::path absolute = fs::absolute(path).lexically_normal();
    if (!absolute.has_filename()) return absolute;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return (error ? absolute.parent_path() : folder) / absolute.filename();
}

namespace {

std::optional<std::pair<dev_t, ino_t>> identity(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// "a/b/" normalises to "a/b/" with an empty file name; the item is "a/b".
fs::path withoutTrailingSeparator(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

std::string freeSuffix() {
    std::array<std::byte, 6> bytes{};
    platform::fillSecureRandom(bytes);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::byte byte : bytes) {
        text += digits[static_cast<unsigned>(byte) >> 4];
        text += digits[static_cast<unsigned>(byte) & 15];
    }
    return text;
}

fs::path temporaryBeside(const fs::path& target, std::string_view role) {
    return target.parent_path() /
           (".qivra-" + freeSuffix() + std::string(role) + "-" + target.filename().string());
}

}  // namespace

bool sameItem(const fs::path& a, const fs::path& b) {
    const auto first = identity(a);
    const auto second = identity(b);
    if (first && second && *first == *second) return true;
    return itemLocation(withoutTrailingSeparator(a)) == itemLocation(withoutTrailingSeparator(b));
}

bool liesInside(const fs::path& inner, const fs::path& outer) {
    const fs::path innerItem = itemLocation(withoutTrailingSeparator(inner));
    const fs::path outerItem = itemLocation(withoutTrailingSeparator(outer));
    auto in = innerItem.begin();
    for (auto out = outerItem.begin(); out != outerItem.end(); ++out, ++in) {
        if (in == innerItem.end() || *in != *out) return false;
    }
    return in != innerItem.end();
}

bool clearingRemoves(const fs::path& target, const fs::path& source) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error))) return false;
    return sameItem(target, source) || liesInside(source, target);
}

std::optional<std::string> replaceItem(const fs::path& target, const ItemMaker& make) {
    std::error_code error;
    const fs::path made = temporaryBeside(target, "");
    if (auto failure = make(made)) {
        fs::remove_all(made, error);
        return failure;
    }
    std::optional<fs::path> aside;
    if (fs::exists(fs::symlink_status(target, error))) {
        aside = temporaryBeside(target, "-old");
        fs::rename(target, *aside, error);
        if (error) {
            std::error_code ignored;
            fs::remove_all(made, ignored);
            return error.message();
        }
    }
    fs::rename(made, target, error);
    if (error) {
        std::error_code ignored;
        if (aside) fs::rename(*aside, target, ignored);
        fs::remove_all(made, ignored);
        return error.message();
    }
    if (aside) fs::remove_all(*aside, error);
    return std::nullopt;
}

}  // namespace qivra::plugins::files
