#include "engine/sharing/ShortcutSupportReport.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "engine/sharing/ExportBundle.h"
#include "models/json/Fields.h"

namespace qivra {

namespace {

constexpr const char* privacyWithoutContents =
    "Shortcut names, command contents, paths, context rule values, keyring secrets, history "
    "and logs are omitted from this report.";
constexpr const char* privacyWithContents =
    "This report includes your full shortcut library. Please review scripts, typed text, "
    "paths and embedded credentials before sharing it. No keyring secrets, conversation "
    "history or logs are collected.";

template <class List, class Describe>
Json entries(const List& records, Describe describe) {
    Json out = Json::array();
    for (const auto& record : records) {
        Json entry = Json::object();
        entry["id"] = record.id.rawValue;
        describe(record, entry);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

std::string ShortcutSupportReport::data(const DataStore& from, bool includeShortcutContents,
                                        const std::map<std::string, std::string>& environment,
                                        const EntityIDSet& activeContextIDs, Date now) {
    Json report = Json::object();
    report["format"] = "com.halvane.qivra.support-report";
    report["version"] = 1;
    coding::putDate(report, "createdAt", now);
    report["includesShortcutContents"] = includeShortcutContents;
    report["environment"] = coding::encode(environment);

    std::vector<std::uint32_t> active;
    for (const EntityID id : activeContextIDs)
        active.push_back(id.rawValue);
    std::sort(active.begin(), active.end());
    report["activeContextIDs"] = active;

    const Preferences& preferences = *from.preferences;
    report["preferences"] = {
        {"reportEachItem", preferences.reportEachItem},
        {"soundEnabled", preferences.soundEnabled},
        {"soundFeedback", preferences.soundFeedback},
        {"pushToTalkEnabled", preferences.pushToTalkEnabled},
        {"pushToTalkKeyCode", preferences.pushToTalkKeyCode},
        {"pushToTalkModifiers", preferences.pushToTalkModifiers},
        {"deactivateKeyCombo", preferences.deactivateKeyCombo},
    };

    report["shortcuts"] = entries(from.shortcuts, [](const Shortcut& shortcut, Json& entry) {
        entry["isActive"] = shortcut.isActive;
        entry["actions"] = coding::encode(shortcut.actions);
        entry["launchers"] = coding::encode(shortcut.launchers);
        entry["contexts"] = coding::encode(shortcut.contexts);
        entry["repeatCount"] = shortcut.repeatCount;
        entry["repeatPause"] = coding::encode(shortcut.repeatPause);
    });
    report["launchers"] = entries(from.launchers, [](const Launcher& launcher, Json& entry) {
        if (const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher.trigger))
            entry["hotkey"] = coding::encode(*hotkey);
        else
            entry["nonKeyboardTrigger"] = true;
    });
    report["actions"] = entries(from.actions, [](const Action& action, Json& entry) {
        entry["pluginClass"] = action.pluginClass;
    });
    report["contexts"] = entries(from.contexts, [](const Context& context, Json& entry) {
        entry["type"] = coding::toRaw(context.contextType);
        entry["ruleCount"] = context.rules.size();
    });
    report["menus"] = entries(from.menus, [](const QVMenu& menu, Json& entry) {
        entry["contexts"] = coding::encode(menu.contexts);
        entry["launchers"] = coding::encode(menu.launchers);
        entry["isMainMenu"] = menu.isMainMenu;
        entry["itemCount"] = menu.items.size();
    });
    report["palettes"] = entries(from.palettes, [](const Palette& palette, Json& entry) {
        entry["contexts"] = coding::encode(palette.contexts);
        entry["launchers"] = coding::encode(palette.launchers);
    });

    report["privacy"] = includeShortcutContents ? privacyWithContents : privacyWithoutContents;
    if (includeShortcutContents)
        report["shortcutLibrary"] = coding::encode(ExportBundle::of(from, now));
    return coding::documentText(report, "The file");
}

}  // namespace qivra
