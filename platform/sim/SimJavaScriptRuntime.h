#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/script/JavaScriptRuntime.h"

namespace qivra::platform {

// Evaluates nothing: records each program with its globals and answers the
// outcomes a test queued, in order (a finished run without a value when none
// is queued). A queued `stopped` outcome waits for the run's stop first, as a
// program that never ends would.
class SimJavaScriptRuntime final : public JavaScriptRuntime {
public:
    struct Evaluation {
        std::string program;
        JavaScriptGlobals globals;
    };

    JavaScriptOutcome evaluate(const std::string& program, const JavaScriptGlobals& globals,
                               std::stop_token stop) override;

    // Drivers.
    void answerNext(JavaScriptOutcome outcome);
    std::vector<Evaluation> evaluations() const;

private:
    mutable std::mutex mutex_;
    std::deque<JavaScriptOutcome> answers_;
    std::vector<Evaluation> evaluations_;
};

}  // namespace qivra::platform
