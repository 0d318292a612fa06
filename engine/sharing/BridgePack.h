#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/json/Coding.h"
#include "models/store/DataStore.h"

namespace qivra {

// What a bridge pack is and whom it is for.
struct BridgePackManifest {
    std::string id;
    std::string name;
    std::string description;
    std::string version;
    std::string author;
    std::string targetAppBundleID;
    std::string targetAppName;
    std::string minQivraVersion;  // carried, never compared
    std::vector<std::string> tags;
    std::optional<std::string> url;
    std::optional<std::string> license;

    friend bool operator==(const BridgePackManifest&, const BridgePackManifest&) = default;
};

// One keyboard shortcut of the target application itself, for reference.
struct AppShortcutRef {
    std::string name;
    std::string shortcut;
    std::optional<std::string> menuPath;
    std::optional<std::string> category;
    std::optional<std::string> notes;

    friend bool operator==(const AppShortcutRef&, const AppShortcutRef&) = default;
};

// Ready-made shortcuts for one application: a whole data store of them, a
// system prompt for a language model, and the application's own keys.
struct BridgePack {
    BridgePackManifest manifest;
    DataStore dataStore;
    std::string aiSystemPrompt;
    std::optional<std::vector<AppShortcutRef>> appKeyboardShortcuts;

    friend bool operator==(const BridgePack&, const BridgePack&) = default;
};

// Optional fields may be missing or null and are left out when absent;
// unknown keys are ignored.
void to_json(Json& out, const BridgePackManifest& manifest);
void from_json(const Json& in, BridgePackManifest& manifest);
void to_json(Json& out, const AppShortcutRef& shortcut);
void from_json(const Json& in, AppShortcutRef& shortcut);
void to_json(Json& out, const BridgePack& pack);
void from_json(const Json& in, BridgePack& pack);

}  // namespace qivra
