#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tovira {

// A ready-made, structured answer: a titled card of step groups, callouts
// and paragraphs, with follow-up questions and an optional canvas poster.
struct CoachLesson {
    enum class Style { info, success, warning };

    struct Line {
        enum class Kind { numbered, bullet };
        std::string text;
        Kind kind = Kind::bullet;
        bool operator==(const Line&) const = default;
    };

    struct StepGroup {
        std::string title;
        std::vector<Line> lines;
        bool operator==(const StepGroup&) const = default;
    };

    struct Callout {
        enum class Tone { tip, warning, verification };
        std::string title;
        std::string body;
        Tone tone = Tone::tip;
        bool operator==(const Callout&) const = default;
    };

    // One of: a step group, a callout, a paragraph of text.
    struct Block {
        std::variant<StepGroup, Callout, std::string> content;

        static Block stepGroup(StepGroup group) { return {std::move(group)}; }
        static Block callout(Callout callout) { return {std::move(callout)}; }
        static Block text(std::string paragraph) { return {std::move(paragraph)}; }
        bool operator==(const Block&) const = default;
    };

    struct CanvasPoster {
        std::string title;
        std::vector<std::string> steps;
        std::optional<std::string> verification;
        bool operator==(const CanvasPoster&) const = default;
    };

    Style style = Style::info;
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<std::string> summary;
    std::vector<Block> blocks;
    std::vector<std::string> suggestions;
    std::optional<CanvasPoster> canvasPoster;

    bool operator==(const CoachLesson&) const = default;
};

void to_json(nlohmann::json& json, CoachLesson::Style style);
void from_json(const nlohmann::json& json, CoachLesson::Style& style);
void to_json(nlohmann::json& json, CoachLesson::Line::Kind kind);
void from_json(const nlohmann::json& json, CoachLesson::Line::Kind& kind);
void to_json(nlohmann::json& json, CoachLesson::Callout::Tone tone);
void from_json(const nlohmann::json& json, CoachLesson::Callout::Tone& tone);
void to_json(nlohmann::json& json, const CoachLesson::Line& line);
void from_json(const nlohmann::json& json, CoachLesson::Line& line);
void to_json(nlohmann::json& json, const CoachLesson::StepGroup& group);
void from_json(const nlohmann::json& json, CoachLesson::StepGroup& group);
void to_json(nlohmann::json& json, const CoachLesson::Callout& callout);
void from_json(const nlohmann::json& json, CoachLesson::Callout& callout);
void to_json(nlohmann::json& json, const CoachLesson::Block& block);
void from_json(const nlohmann::json& json, CoachLesson::Block& block);
void to_json(nlohmann::json& json, const CoachLesson::CanvasPoster& poster);
void from_json(const nlohmann::json& json, CoachLesson::CanvasPoster& poster);
void to_json(nlohmann::json& json, const CoachLesson& lesson);
void from_json(const nlohmann::json& json, CoachLesson& lesson);

}  // namespace tovira
