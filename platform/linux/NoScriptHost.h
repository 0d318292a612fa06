#pragma once

#include "platform/script/ScriptHost.h"

namespace qivra::platform {

// Linux desktops have no AppleScript: the file manager does not share its
// selection with other programs, so every script fails with that reason.
class NoScriptHost final : public ScriptHost {
public:
    SeamStatus status() const override;
    ScriptOutcome run(const std::string& source) override;
};

}  // namespace qivra::platform
