#pragma once

// The texts and answers the bridge's inspection tools build from the
// document; the authoring tools reuse the creator note's dictionary.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"

namespace qivra::remote::bridge {

// "Ctrl+Alt+K", "Daily at 09:00", "When Mail launches", "Network lost", …;
// keys named by `keys`.
std::string describeTrigger(const TriggerType& trigger, const KeyCodeMap& keys);
// One text per launcher reference that resolves, " (disabled)" on inactive ones.
nlohmann::json describeTriggers(const Shortcut& shortcut, const DataStore& store,
                                const KeyCodeMap& keys);
nlohmann::json creatorNoteDictionary(const ShortcutCreatorNote& note);
// The command's data without secret-looking members (their key paths come
// back sorted), free texts with secrets masked, bytes as "<N bytes>".
std::pair<nlohmann::json, std::vector<std::string>> sanitizedActionData(const ActionData& data);
nlohmann::json describeActionReference(const ActionReference& reference, const DataStore& store);

}  // namespace qivra::remote::bridge
