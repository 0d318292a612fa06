#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tovira {

// A titled card of sections that a message or a local answer may carry.
struct CoachCard {
    enum class Style { info, success, warning };

    struct Section {
        std::string title;
        std::vector<std::string> items;
        bool operator==(const Section&) const = default;
    };

    Style style = Style::info;
    std::string title;
    std::optional<std::string> subtitle;
    std::vector<Section> sections;
    std::vector<std::string> suggestions;  // follow-up prompts offered as buttons

    bool operator==(const CoachCard&) const = default;
};

void to_json(nlohmann::json& json, CoachCard::Style style);
void from_json(const nlohmann::json& json, CoachCard::Style& style);
void to_json(nlohmann::json& json, const CoachCard::Section& section);
void from_json(const nlohmann::json& json, CoachCard::Section& section);
void to_json(nlohmann::json& json, const CoachCard& card);
void from_json(const nlohmann::json& json, CoachCard& card);

}  // namespace tovira
