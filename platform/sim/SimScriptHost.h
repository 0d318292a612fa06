#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "platform/script/ScriptHost.h"

namespace qivra::platform {

// Records every script it is given and answers with the outcomes a test
// queued, in order; with none queued it fails without a message. User
// scripts have a queue of their own.
class SimScriptHost final : public ScriptHost {
public:
    // How a user script answers: its outcome, or it does not compile
    // (source) or load (file).
    struct NotCompiled {};
    using UserAnswer = std::variant<ScriptOutcome, NotCompiled, ScriptLoadFailure>;
    struct UserCall {
        std::optional<std::string> source;          // a run of source text
        std::optional<std::filesystem::path> file;  // a run of a file
        ScriptEnvironment environment;
    };

    SeamStatus status() const override {
        std::lock_guard lock(mutex_);
        return status_;
    }
    ScriptOutcome run(const std::string& source,
                      const ScriptEnvironment& environment = {}) override;
    SeamStatus userScriptStatus() const override { return {true, true, {}}; }
    std::optional<ScriptOutcome> runUserSource(const std::string& source,
                                               const ScriptEnvironment& environment) override;
    std::variant<ScriptOutcome, ScriptLoadFailure> runUserFile(
        const std::filesystem::path& file, const ScriptEnvironment& environment) override;

    // Drivers.
    // A host that cannot ask other applications, for this reason.
    void refuse(std::string reason) {
        std::lock_guard lock(mutex_);
        status_ = {false, false, std::move(reason)};
    }
    void answerNext(ScriptOutcome outcome);
    std::vector<std::string> scripts() const;
    // The environments of the scripts, in the same order.
    std::vector<ScriptEnvironment> environments() const;
    // With none queued a user script answers with no text.
    void answerNextUserScript(UserAnswer answer);
    std::vector<UserCall> userCalls() const;

private:
    UserAnswer nextUserAnswer(UserCall call);

    mutable std::mutex mutex_;
    std::deque<ScriptOutcome> answers_;
    std::vector<std::string> scripts_;
    std::vector<ScriptEnvironment> environments_;
    std::deque<UserAnswer> userAnswers_;
    std::vector<UserCall> userCalls_;
    SeamStatus status_{true, true, {}};
};

}  // namespace qivra::platform
