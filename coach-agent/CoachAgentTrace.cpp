#include "coach-agent/CoachAgentTrace.h"

#include <ctime>
#include <iterator>

#include <nlohmann/json.hpp>

#include "coach/core/CoachJson.h"

namespace qivra {

namespace {

constexpr std::pair<CoachAgentTraceStep::Kind, std::string_view> kindNames[] = {
    {CoachAgentTraceStep::Kind::peek, "peek"},
    {CoachAgentTraceStep::Kind::actuation, "actuation"},
    {CoachAgentTraceStep::Kind::explain, "explain"}};

// "14:05:09" in UTC.
std::string utcTimeOfDay(platform::TimePoint time) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &parts);
    return text;
}

}  // namespace

void to_json(nlohmann::json& json, const CoachAgentTraceStep& step) {
    json = nlohmann::json::object();
    json["timestamp"] = tovira::secondsSinceReferenceDate(step.timestamp);
    json["kind"] = std::string(tovira::rawValueOf(step.kind, kindNames));
    json["summary"] = step.summary;
    tovira::encodeOptionalField(json, "toolName", step.toolName);
    tovira::encodeOptionalField(json, "appName", step.appName);
}

void from_json(const nlohmann::json& json, CoachAgentTraceStep& step) {
    step.timestamp = tovira::decodeDateField(json, "timestamp");
    step.kind = tovira::decodeEnum(tovira::requireObject(json).at("kind"), kindNames);
    step.summary = tovira::decodeField<std::string>(json, "summary");
    step.toolName = tovira::decodeOptionalField<std::string>(json, "toolName");
    step.appName = tovira::decodeOptionalField<std::string>(json, "appName");
}

void CoachAgentTraceRecorder::record(CoachAgentTraceStep step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
    if (steps_.size() > maxSteps)
        steps_.erase(steps_.begin(),
                     steps_.begin() + static_cast<std::ptrdiff_t>(steps_.size() - maxSteps));
}

std::vector<CoachAgentTraceStep> CoachAgentTraceRecorder::snapshot() const {
    std::lock_guard lock(mutex_);
    return steps_;
}

void CoachAgentTraceRecorder::clear() {
    std::lock_guard lock(mutex_);
    steps_.clear();
}

bool CoachAgentTraceRecorder::hasSteps() const {
    return stepCount() > 0;
}

std::size_t CoachAgentTraceRecorder::stepCount() const {
    std::lock_guard lock(mutex_);
    return steps_.size();
}

std::string CoachAgentTraceRecorder::teachHandoffText() const {
    return handoffText(snapshot());
}

std::string CoachAgentTraceRecorder::shortcutDraftSummary() const {
    return draftSummary(snapshot());
}

std::string CoachAgentTraceRecorder::handoffText(const std::vector<CoachAgentTraceStep>& steps) {
    std::string text;
    for (const auto& step : steps) {
        if (!text.empty()) text += '\n';
        text += "[" + utcTimeOfDay(step.timestamp) + "] ";
        text += tovira::rawValueOf(step.kind, kindNames);
        if (step.toolName) text += " (" + *step.toolName + ")";
        if (step.appName) text += " in " + *step.appName;
        text += ": " + step.summary;
    }
    return text;
}

std::string CoachAgentTraceRecorder::draftSummary(const std::vector<CoachAgentTraceStep>& steps) {
    return "Zov Eziva session (" + std::to_string(steps.size()) + " step" +
           (steps.size() == 1 ? "" : "s") + "):\n\n" + handoffText(steps) +
           "\n\nPaste this into Teach or ask the coach to turn it into a Qivra shortcut.";
}

}  // namespace qivra
