#include "coach/core/CoachLesson.h"

#include "coach/core/CoachJson.h"

namespace tovira {

using nlohmann::json;

namespace {

constexpr std::pair<CoachLesson::Style, std::string_view> lessonStyleNames[] = {
    {CoachLesson::Style::info, "info"},
    {CoachLesson::Style::success, "success"},
    {CoachLesson::Style::warning, "warning"}};
constexpr std::pair<CoachLesson::Line::Kind, std::string_view> kindNames[] = {
    {CoachLesson::Line::Kind::numbered, "numbered"}, {CoachLesson::Line::Kind::bullet, "bullet"}};
constexpr std::pair<CoachLesson::Callout::Tone, std::string_view> toneNames[] = {
    {CoachLesson::Callout::Tone::tip, "tip"},
    {CoachLesson::Callout::Tone::warning, "warning"},
    {CoachLesson::Callout::Tone::verification, "verification"}};

}  // namespace

void to_json(json& j, CoachLesson::Style style) {
    j = rawValueOf(style, lessonStyleNames);
}
void from_json(const json& j, CoachLesson::Style& style) {
    style = decodeEnum(j, lessonStyleNames);
}
void to_json(json& j, CoachLesson::Line::Kind kind) {
    j = rawValueOf(kind, kindNames);
}
void from_json(const json& j, CoachLesson::Line::Kind& kind) {
    kind = decodeEnum(j, kindNames);
}
void to_json(json& j, CoachLesson::Callout::Tone tone) {
    j = rawValueOf(tone, toneNames);
}
void from_json(const json& j, CoachLesson::Callout::Tone& tone) {
    tone = decodeEnum(j, toneNames);
}

void to_json(json& j, const CoachLesson::Line& line) {
    j = {{"text", line.text}, {"kind", line.kind}};
}

void from_json(const json& j, CoachLesson::Line& line) {
    line.text = decodeField<std::string>(j, "text");
    line.kind = decodeField<CoachLesson::Line::Kind>(j, "kind");
}

void to_json(json& j, const CoachLesson::StepGroup& group) {
    j = {{"title", group.title}, {"lines", group.lines}};
}

void from_json(const json& j, CoachLesson::StepGroup& group) {
    group.title = decodeField<std::string>(j, "title");
    group.lines = decodeField<std::vector<CoachLesson::Line>>(j, "lines");
}

void to_json(json& j, const CoachLesson::Callout& callout) {
    j = {{"title", callout.title}, {"body", callout.body}, {"tone", callout.tone}};
}

void from_json(const json& j, CoachLesson::Callout& callout) {
    callout.title = decodeField<std::string>(j, "title");
    callout.body = decodeField<std::string>(j, "body");
    callout.tone = decodeField<CoachLesson::Callout::Tone>(j, "tone");
}

void to_json(json& j, const CoachLesson::Block& block) {
    std::visit(
        [&](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, CoachLesson::StepGroup>) {
                j = {{"type", "stepGroup"}, {"stepGroup", payload}};
            } else if constexpr (std::is_same_v<Payload, CoachLesson::Callout>) {
                j = {{"type", "callout"}, {"callout", payload}};
            } else {
                j = {{"type", "text"}, {"text", payload}};
            }
        },
        block.content);
}

void from_json(const json& j, CoachLesson::Block& block) {
    // Only the payload named by "type" is read; other payload keys are ignored.
    const auto type = decodeField<std::string>(j, "type");
    if (type == "stepGroup") {
        block.content = decodeField<CoachLesson::StepGroup>(j, "stepGroup");
    } else if (type == "callout") {
        block.content = decodeField<CoachLesson::Callout>(j, "callout");
    } else if (type == "text") {
        block.content = decodeField<std::string>(j, "text");
    } else {
        throw DecodingError("unknown block type \"" + type + "\"");
    }
}

void to_json(json& j, const CoachLesson::CanvasPoster& poster) {
    j = {{"title", poster.title}, {"steps", poster.steps}};
    encodeOptionalField(j, "verification", poster.verification);
}

void from_json(const json& j, CoachLesson::CanvasPoster& poster) {
    poster.title = decodeField<std::string>(j, "title");
    poster.steps = decodeField<std::vector<std::string>>(j, "steps");
    poster.verification = decodeOptionalField<std::string>(j, "verification");
}

void to_json(json& j, const CoachLesson& lesson) {
    j = {{"style", lesson.style}, {"title", lesson.title}};
    encodeOptionalField(j, "subtitle", lesson.subtitle);
    encodeOptionalField(j, "summary", lesson.summary);
    j["blocks"] = lesson.blocks;
    j["suggestions"] = lesson.suggestions;
    encodeOptionalField(j, "canvasPoster", lesson.canvasPoster);
}

void from_json(const json& j, CoachLesson& lesson) {
    lesson.style = decodeField<CoachLesson::Style>(j, "style");
    lesson.title = decodeField<std::string>(j, "title");
    lesson.subtitle = decodeOptionalField<std::string>(j, "subtitle");
    lesson.summary = decodeOptionalField<std::string>(j, "summary");
    lesson.blocks = decodeField<std::vector<CoachLesson::Block>>(j, "blocks");
    lesson.suggestions = decodeField<std::vector<std::string>>(j, "suggestions");
    lesson.canvasPoster = decodeOptionalField<CoachLesson::CanvasPoster>(j, "canvasPoster");
}

}  // namespace tovira
