#pragma once

// The texts and answers the bridge's inspection tools build from the
// document; the authoring tools reuse the creator note's dictionary.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/commands/ActionPlugin.h"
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
// The plugin that carries a command out, or none.
using PluginLookup = std::function<const ActionPlugin*(const Action&)>;

// "‹private text, 23 characters›": a value the plugin marks private, told
// by its length alone.
std::string privateTextByLength(const AnyCodable& value);
// The command's data without secret-looking members (their key paths come
// back sorted), the values `plugin` marks private as their placeholder,
// free texts with secrets masked, bytes as "<N bytes>".
std::pair<nlohmann::json, std::vector<std::string>> sanitizedActionData(const ActionData& data,
                                                                        const ActionPlugin* plugin);
nlohmann::json describeActionReference(const ActionReference& reference, const DataStore& store,
                                       const PluginLookup& plugins);

}  // namespace qivra::remote::bridge
