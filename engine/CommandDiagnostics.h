#pragma once

#include <string>

#include "models/commands/Action.h"

namespace qivra {

// How debug lines show a command's parameters.

// The keys in the map's order, each in double quotes, comma-separated, in
// square brackets: ["a", "b"]; an empty map gives [].
std::string quotedKeys(const ActionData& data);

// A value as its kind and payload: string("text"), int(5), double(1.5),
// bool(true), data(3 bytes), array([int(1)]), dictionary(["k": null]), null.
std::string printedForm(const AnyCodable& value);

}  // namespace qivra
