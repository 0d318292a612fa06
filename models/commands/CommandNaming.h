#pragma once

#include <string>
#include <string_view>

#include "models/AnyCodable.h"
#include "models/EntityID.h"

namespace qivra {

// The names the editor gives commands: a plain one from the identifier, or a
// descriptive one from the command's kind and parameters ("Launch Safari",
// "Pause 0.5 seconds", "Type Text: Hello"). English only; pure functions.
namespace CommandNaming {

// "Command" and the identifier's number: Command12.
std::string genericName(EntityID id);

std::string suggestedName(std::string_view pluginClass, const AnyCodableMap& data);

// The suggested name when `suggest`, else the generic one.
std::string nameForNewCommand(EntityID id, std::string_view pluginClass, const AnyCodableMap& data,
                              bool suggest);

// The suggested name when `suggest`, else `current` unchanged.
std::string nameAfterParameterChange(std::string_view current, std::string_view pluginClass,
                                     const AnyCodableMap& data, bool suggest);

}  // namespace CommandNaming
}  // namespace qivra
