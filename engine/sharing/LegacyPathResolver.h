#pragma once

#include <optional>
#include <string>

#include "models/PlainValue.h"

namespace qivra {

// Turns the two ways the earlier product named an application, a path and an
// 80-byte file reference, into a path on this machine.
class LegacyPathResolver {
public:
    // The path trimmed of white space when it is not empty, whether or not
    // something exists there; else nothing. The file reference is a macOS
    // alias record, which names nothing on Linux.
    static std::optional<std::string> resolveApplicationPath(const std::optional<std::string>& path,
                                                             const PlainValue* fileReference);
    // The skip reason of an item whose application only a file reference names.
    static constexpr const char* unresolvedReferenceReason =
        "The application is named only by a macOS file reference, which names nothing on "
        "Linux: choose the application again";
};

}  // namespace qivra
