#include "platform/sim/SimScriptHost.h"

namespace qivra::platform {

ScriptOutcome SimScriptHost::run(const std::string& source, const ScriptEnvironment& environment) {
    std::lock_guard lock(mutex_);
    scripts_.push_back(source);
    environments_.push_back(environment);
    if (answers_.empty()) return ScriptOutcome::failed(std::nullopt);
    ScriptOutcome next = std::move(answers_.front());
    answers_.pop_front();
    return next;
}

SimScriptHost::UserAnswer SimScriptHost::nextUserAnswer(UserCall call) {
    std::lock_guard lock(mutex_);
    userCalls_.push_back(std::move(call));
    if (userAnswers_.empty()) return ScriptOutcome{};
    UserAnswer next = std::move(userAnswers_.front());
    userAnswers_.pop_front();
    return next;
}

std::optional<ScriptOutcome> SimScriptHost::runUserSource(const std::string& source,
                                                          const ScriptEnvironment& environment) {
    auto answer = nextUserAnswer({source, std::nullopt, environment});
    if (auto* outcome = std::get_if<ScriptOutcome>(&answer)) return std::move(*outcome);
    return std::nullopt;
}

std::variant<ScriptOutcome, ScriptLoadFailure> SimScriptHost::runUserFile(
    const std::filesystem::path& file, const ScriptEnvironment& environment) {
    auto answer = nextUserAnswer({std::nullopt, file, environment});
    if (auto* outcome = std::get_if<ScriptOutcome>(&answer)) return std::move(*outcome);
    if (auto* failure = std::get_if<ScriptLoadFailure>(&answer)) return std::move(*failure);
    return ScriptLoadFailure{};
}

void SimScriptHost::answerNext(ScriptOutcome outcome) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(outcome));
}

std::vector<std::string> SimScriptHost::scripts() const {
    std::lock_guard lock(mutex_);
    return scripts_;
}

std::vector<ScriptEnvironment> SimScriptHost::environments() const {
    std::lock_guard lock(mutex_);
    return environments_;
}

void SimScriptHost::answerNextUserScript(UserAnswer answer) {
    std::lock_guard lock(mutex_);
    userAnswers_.push_back(std::move(answer));
}

std::vector<SimScriptHost::UserCall> SimScriptHost::userCalls() const {
    std::lock_guard lock(mutex_);
    return userCalls_;
}

}  // namespace qivra::platform
