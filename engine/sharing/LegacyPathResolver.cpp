#include "engine/sharing/LegacyPathResolver.h"

#include "platform/text/Trim.h"

namespace qivra {

std::optional<std::string> LegacyPathResolver::resolveApplicationPath(
    const std::optional<std::string>& path, const PlainValue* /*fileReference*/) {
    // The order is: an existing path, the file reference's target, a path
    // that names nothing here. The reference never resolves on Linux, so
    // both kinds of path come back the same way: trimmed, when not empty.
    const std::string trimmed = path ? platform::trimmedWhitespace(*path) : std::string();
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace qivra
