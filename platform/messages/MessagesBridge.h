#pragma once

#include <optional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// The chat application the iMessage channel reads and sends through, driven
// by AppleScript texts. Linux has no such application: its backend is never
// available and runs nothing.
class MessagesBridge {
public:
    virtual ~MessagesBridge() = default;

    virtual SeamStatus status() = 0;
    // Runs `script` (one argument to the script runner, never a shell) and
    // gives its standard output trimmed of white space and line breaks, or
    // nothing when it could not run or its output is not UTF-8. Blocks until
    // the script ends: call it on a worker.
    virtual std::optional<std::string> runScript(const std::string& script) = 0;
};

}  // namespace qivra::platform
