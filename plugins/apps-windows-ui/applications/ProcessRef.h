#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// A remembered running application, so a later command can find it again.
struct ProcessRef {
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> bundleURL;  // the bundle path (desktop entry on Linux)
    std::optional<std::string> name;

    bool operator==(const ProcessRef&) const = default;

    static ProcessRef of(const platform::RunningApplication& application) {
        return {application.pid, application.bundleIdentifier, application.bundlePath,
                application.localizedName};
    }
};

// A reference to `application` when it is a live user process: not
// terminated, a pid of at least 1, and not this product itself.
std::optional<ProcessRef> userProcessRef(const platform::RunningApplication& application,
                                         const platform::Workspace& workspace);

}  // namespace qivra::plugins
