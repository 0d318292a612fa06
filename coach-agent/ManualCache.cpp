#include "coach-agent/ManualCache.h"

#include <charconv>

#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/PrivateFolder.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Utf8.h"

namespace qivra {

namespace {
// The built-in manual is far smaller; a larger cache is not ours.
constexpr std::size_t maximumCacheBytes = 16 * 1024 * 1024;
}  // namespace

void ManualCache::write(const std::string& text) {
    platform::createPrivateFolders(folder_);
    try {
        platform::writeFileAtomically(folder_ / cacheFileName, text);
    } catch (const std::exception&) {
    }
    try {
        const double seconds =
            std::chrono::duration<double>(clock_.now().time_since_epoch()).count();
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
        platform::writeFileAtomically(folder_ / timestampFileName, std::string_view(buffer, end));
    } catch (const std::exception&) {
    }
    defaults_.setValue(versionKey, std::string(currentVersion));
}

std::optional<std::string> ManualCache::read() const {
    auto read = platform::readFileUpTo(folder_ / cacheFileName, maximumCacheBytes);
    if (!read.ok() || !platform::isValidUtf8(read.bytes)) return std::nullopt;
    if (!platform::hasMoreGraphemesThan(read.bytes, minimumCharacters - 1)) return std::nullopt;
    return std::move(read.bytes);
}

void ManualCache::clear() {
    std::error_code ignored;
    std::filesystem::remove(folder_ / cacheFileName, ignored);
    std::filesystem::remove(folder_ / timestampFileName, ignored);
}

bool ManualCache::isVersionCurrent() const {
    return defaults_.stringValue(versionKey) == currentVersion;
}

}  // namespace qivra
