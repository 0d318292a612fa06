#pragma once

#include <optional>
#include <string>

#include "models/AnyCodable.h"
#include "models/EntityID.h"

namespace qivra {

// A command's parameters: each plugin defines its own keys.
using ActionData = AnyCodableMap;

// One step a plugin carries out. `pluginClass` stays plain text so that a
// document naming a class this build lacks still loads and saves unchanged.
struct Action {
    EntityID id{};
    std::string name{};
    std::string pluginClass{};
    ActionData data{};
    std::optional<std::string> editorRect{};

    friend bool operator==(const Action&, const Action&) = default;
};

void encodeFields(coding::Fields& out, const Action& action);
void decodeFields(coding::FieldReader& in, Action& action);
void from_json(const Json& in, Action& action);

}  // namespace qivra
