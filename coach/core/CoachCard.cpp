#include "coach/core/CoachCard.h"

#include "coach/core/CoachJson.h"

namespace tovira {

using nlohmann::json;

namespace {
constexpr std::pair<CoachCard::Style, std::string_view> cardStyleNames[] = {
    {CoachCard::Style::info, "info"},
    {CoachCard::Style::success, "success"},
    {CoachCard::Style::warning, "warning"}};
}  // namespace

void to_json(json& j, CoachCard::Style style) {
    j = rawValueOf(style, cardStyleNames);
}
void from_json(const json& j, CoachCard::Style& style) {
    style = decodeEnum(j, cardStyleNames);
}

void to_json(json& j, const CoachCard::Section& section) {
    j = {{"title", section.title}, {"items", section.items}};
}

void from_json(const json& j, CoachCard::Section& section) {
    section.title = decodeField<std::string>(j, "title");
    section.items = decodeField<std::vector<std::string>>(j, "items");
}

void to_json(json& j, const CoachCard& card) {
    j = {{"style", card.style}, {"title", card.title}};
    encodeOptionalField(j, "subtitle", card.subtitle);
    j["sections"] = card.sections;
    j["suggestions"] = card.suggestions;
}

void from_json(const json& j, CoachCard& card) {
    card.style = decodeField<CoachCard::Style>(j, "style");
    card.title = decodeField<std::string>(j, "title");
    card.subtitle = decodeOptionalField<std::string>(j, "subtitle");
    card.sections = decodeField<std::vector<CoachCard::Section>>(j, "sections");
    card.suggestions = decodeField<std::vector<std::string>>(j, "suggestions");
}

}  // namespace tovira
