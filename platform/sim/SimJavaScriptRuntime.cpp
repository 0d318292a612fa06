#include "platform/sim/SimJavaScriptRuntime.h"

#include <condition_variable>

namespace qivra::platform {

JavaScriptOutcome SimJavaScriptRuntime::evaluate(const std::string& program,
                                                 const JavaScriptGlobals& globals,
                                                 std::stop_token stop) {
    JavaScriptOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        evaluations_.push_back({program, globals});
        if (!answers_.empty()) {
            outcome = std::move(answers_.front());
            answers_.pop_front();
        }
    }
    if (outcome.ending == JavaScriptOutcome::Ending::stopped) {
        std::mutex waiting;
        std::condition_variable_any stopped;
        std::unique_lock lock(waiting);
        stopped.wait(lock, stop, [] { return false; });
    }
    return outcome;
}

void SimJavaScriptRuntime::answerNext(JavaScriptOutcome outcome) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(outcome));
}

std::vector<SimJavaScriptRuntime::Evaluation> SimJavaScriptRuntime::evaluations() const {
    std::lock_guard lock(mutex_);
    return evaluations_;
}

}  // namespace qivra::platform
