#include "engine/sharing/BridgePack.h"

namespace qivra {

void to_json(Json& out, const BridgePackManifest& manifest) {
    out = Json::object();
    coding::put(out, "id", manifest.id);
    coding::put(out, "name", manifest.name);
    coding::put(out, "description", manifest.description);
    coding::put(out, "version", manifest.version);
    coding::put(out, "author", manifest.author);
    coding::put(out, "targetAppBundleID", manifest.targetAppBundleID);
    coding::put(out, "targetAppName", manifest.targetAppName);
    coding::put(out, "minQivraVersion", manifest.minQivraVersion);
    coding::put(out, "tags", manifest.tags);
    coding::putIfPresent(out, "url", manifest.url);
    coding::putIfPresent(out, "license", manifest.license);
}

void from_json(const Json& in, BridgePackManifest& manifest) {
    coding::expectObject(in);
    manifest = {
        .id = coding::required<std::string>(in, "id"),
        .name = coding::required<std::string>(in, "name"),
        .description = coding::required<std::string>(in, "description"),
        .version = coding::required<std::string>(in, "version"),
        .author = coding::required<std::string>(in, "author"),
        .targetAppBundleID = coding::required<std::string>(in, "targetAppBundleID"),
        .targetAppName = coding::required<std::string>(in, "targetAppName"),
        .minQivraVersion = coding::required<std::string>(in, "minQivraVersion"),
        .tags = coding::required<std::vector<std::string>>(in, "tags"),
        .url = coding::ifPresent<std::string>(in, "url"),
        .license = coding::ifPresent<std::string>(in, "license"),
    };
}

void to_json(Json& out, const AppShortcutRef& shortcut) {
    out = Json::object();
    coding::put(out, "name", shortcut.name);
    coding::put(out, "shortcut", shortcut.shortcut);
    coding::putIfPresent(out, "menuPath", shortcut.menuPath);
    coding::putIfPresent(out, "category", shortcut.category);
    coding::putIfPresent(out, "notes", shortcut.notes);
}

void from_json(const Json& in, AppShortcutRef& shortcut) {
    coding::expectObject(in);
    shortcut = {
        .name = coding::required<std::string>(in, "name"),
        .shortcut = coding::required<std::string>(in, "shortcut"),
        .menuPath = coding::ifPresent<std::string>(in, "menuPath"),
        .category = coding::ifPresent<std::string>(in, "category"),
        .notes = coding::ifPresent<std::string>(in, "notes"),
    };
}

void to_json(Json& out, const BridgePack& pack) {
    out = Json::object();
    coding::put(out, "manifest", pack.manifest);
    coding::put(out, "dataStore", pack.dataStore);
    coding::put(out, "aiSystemPrompt", pack.aiSystemPrompt);
    coding::putIfPresent(out, "appKeyboardShortcuts", pack.appKeyboardShortcuts);
}

void from_json(const Json& in, BridgePack& pack) {
    coding::expectObject(in);
    pack = {
        .manifest = coding::required<BridgePackManifest>(in, "manifest"),
        .dataStore = coding::required<DataStore>(in, "dataStore"),
        .aiSystemPrompt = coding::required<std::string>(in, "aiSystemPrompt"),
        .appKeyboardShortcuts =
            coding::ifPresent<std::vector<AppShortcutRef>>(in, "appKeyboardShortcuts"),
    };
}

}  // namespace qivra
