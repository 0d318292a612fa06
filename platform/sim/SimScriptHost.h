#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/script/ScriptHost.h"

namespace qivra::platform {

// Records every script it is given and answers with the outcomes a test
// queued, in order; with none queued it fails without a message.
class SimScriptHost final : public ScriptHost {
public:
    SeamStatus status() const override { return {true, true, {}}; }
    ScriptOutcome run(const std::string& source) override;

    // Drivers.
    void answerNext(ScriptOutcome outcome);
    std::vector<std::string> scripts() const;

private:
    mutable std::mutex mutex_;
    std::deque<ScriptOutcome> answers_;
    std::vector<std::string> scripts_;
};

}  // namespace qivra::platform
