#include "platform/sim/SimScriptHost.h"

namespace qivra::platform {

ScriptOutcome SimScriptHost::run(const std::string& source) {
    std::lock_guard lock(mutex_);
    scripts_.push_back(source);
    if (answers_.empty()) return ScriptOutcome::failed(std::nullopt);
    ScriptOutcome next = std::move(answers_.front());
    answers_.pop_front();
    return next;
}

void SimScriptHost::answerNext(ScriptOutcome outcome) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(outcome));
}

std::vector<std::string> SimScriptHost::scripts() const {
    std::lock_guard lock(mutex_);
    return scripts_;
}

}  // namespace qivra::platform
