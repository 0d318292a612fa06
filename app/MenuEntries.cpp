#include "app/MenuEntries.h"

#include <algorithm>

#include "models/commands/CommandKinds.h"
#include "models/menus/ShortcutMenuSections.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Counted.h"

namespace qivra::app {

namespace {

std::string counted(std::size_t count) {
    return platform::counted(static_cast<std::int64_t>(count), "shortcut");
}

std::size_t activeCount(const DataStore& store) {
    return static_cast<std::size_t>(std::count_if(store.shortcuts.begin(), store.shortcuts.end(),
                                                  [](const Shortcut& s) { return s.isActive; }));
}

MenuEntry action(std::string title, std::function<void()> run, std::string keyText = {},
                 std::string symbol = {}) {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::action;
    entry.title = std::move(title);
    entry.keyText = std::move(keyText);
    entry.symbol = std::move(symbol);
    entry.action = std::move(run);
    return entry;
}

MenuEntry submenu(std::string title, std::vector<MenuEntry> children, std::string symbol = {}) {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::submenu;
    entry.title = std::move(title);
    entry.symbol = std::move(symbol);
    entry.children = std::move(children);
    return entry;
}

std::function<void()> bound(const std::function<void(EntityID)>& run, EntityID id) {
    return [run, id] {
        if (run) run(id);
    };
}

std::function<void()> call(const std::function<void()>& run) {
    return [run] {
        if (run) run();
    };
}

// How a shortcut's entry names its hotkey: not at all, as a user's bar
// menu does, or as the tray bolt's rows do.
enum class KeyStyle { none, barMenu, extra };

MenuEntry shortcutEntry(const Shortcut& shortcut, const DataStore& store,
                        const MenuActions& actions, KeyStyle keys) {
    std::string keyText;
    if (keys != KeyStyle::none && actions.keys)
        keyText = shortcutKeyText(shortcut, store, *actions.keys, keys == KeyStyle::barMenu);
    return action(shortcut.name, bound(actions.runShortcut, shortcut.id), std::move(keyText));
}

MenuEntry allShortcuts(const DataStore& store, const MenuActions& actions, KeyStyle keys) {
    std::vector<Shortcut> active;
    for (const auto& shortcut : store.shortcuts) {
        if (shortcut.isActive && !store.isLegacyMenuFillerShortcut(shortcut))
            active.push_back(shortcut);
    }
    const auto groups = ShortcutMenuSections::groups(active, 25);
    std::vector<MenuEntry> children;
    if (groups.empty()) children.push_back(MenuEntry::label("No active shortcuts"));
    const auto rows = [&](const std::vector<Shortcut>& group) {
        std::vector<MenuEntry> entries;
        for (const auto& shortcut : group)
            entries.push_back(shortcutEntry(shortcut, store, actions, keys));
        return entries;
    };
    if (groups.size() == 1) children = rows(groups.front());
    if (groups.size() > 1) {
        for (const auto& group : groups)
            children.push_back(submenu(ShortcutMenuSections::title(group), rows(group)));
    }
    return submenu("All Shortcuts…", std::move(children));
}

// Listening and Voice Wake as they stand, each entry switching its own.
MenuEntry speechControls(const MenuActions& actions) {
    if (!actions.speech)
        return submenu("Speech", {MenuEntry::label("Speech is not available here")}, "waveform");
    const auto& speech = *actions.speech;
    const bool listening = speech.listening && speech.listening();
    const bool wake = speech.voiceWake && speech.voiceWake();
    return submenu("Speech",
                   {action(listening ? "Stop Listening" : "Start Listening",
                           call(speech.toggleListening), {}, listening ? "mic.fill" : "mic"),
                    action(wake ? "Voice Wake: ON" : "Voice Wake: OFF",
                           call(speech.toggleVoiceWake), {}, "ear")},
                   "waveform");
}

// In the tray bolt's menu (`extra`) the status line toggles the engine and
// Quit stands below the items alone.
std::optional<MenuEntry> builtIn(BuiltInMenuItem item, const DataStore& store,
                                 const EngineState& engine, const MenuActions& actions,
                                 bool extra) {
    switch (item) {
        case BuiltInMenuItem::statusLine:
            if (extra)
                return action(extraStatusLine(engine, store), call(actions.toggleEngine),
                              "Ctrl+Shift+E", extraStatusSymbol(engine));
            return MenuEntry::label(barStatusLine(engine, store),
                                    engine.exists && engine.running ? "circle.fill" : "circle");
        case BuiltInMenuItem::allShortcuts:
            // A bar menu's list shows no key combinations; the bolt's rows do.
            return allShortcuts(store, actions, extra ? KeyStyle::extra : KeyStyle::none);
        case BuiltInMenuItem::recentActivity:
            if (!engine.lastRun) return std::nullopt;
            return MenuEntry::label("Last run: " + engine.lastRun->first + (extra ? " — " : " - ") +
                                    (engine.lastRun->second ? "failed" : "succeeded"));
        case BuiltInMenuItem::runningApplications:
            return submenu("Running Applications",
                           actions.runningApplications
                               ? actions.runningApplications()
                               : std::vector{MenuEntry::label("Not available here")},
                           "app.dashed");
        case BuiltInMenuItem::speechControls:
            return speechControls(actions);
        case BuiltInMenuItem::openEditor:
            if (extra)
                return action("Open Editor...", call(actions.openEditor), "Ctrl+,",
                              "pencil.and.outline");
            return action("Open Editor", call(actions.openEditor), "Ctrl+E",
                          "pencil.and.list.clipboard");
        case BuiltInMenuItem::openManual:
            return action(extra ? "Open Manual..." : "Open Manual", call(actions.openManual), {},
                          "book");
        case BuiltInMenuItem::preferences:
            if (extra)
                return action("Preferences...", call(actions.openPreferences), {}, "gearshape");
            return action("Preferences…", call(actions.openPreferences), "Ctrl+,", "gearshape");
        case BuiltInMenuItem::quit:
            if (extra) return std::nullopt;
            return action("Quit Qivra Pro", call(actions.quit), "Ctrl+Q");
    }
    return std::nullopt;
}

void appendItems(const QVMenu& menu, const DataStore& store, const EngineState& engine,
                 const MenuActions& actions, bool extra, std::vector<EntityID>& path,
                 std::vector<MenuEntry>& out) {
    path.push_back(menu.id);
    for (const auto& item : menu.items) {
        if (!item.isActive) continue;
        const auto& params = item.params;
        switch (params.kind) {
            case MenuItemParams::Case::shortcutRef:
                if (const auto shortcut = store.shortcut(params.id);
                    shortcut && !store.isLegacyMenuFillerShortcut(*shortcut))
                    out.push_back(shortcutEntry(*shortcut, store, actions,
                                                extra            ? KeyStyle::extra
                                                : menu.showCombo ? KeyStyle::barMenu
                                                                 : KeyStyle::none));
                break;
            case MenuItemParams::Case::actionRef:
                if (const auto command = store.action(params.id);
                    command && !DataStore::isLegacyMenuFillerAction(*command))
                    out.push_back(action(command->name, bound(actions.runAction, command->id), {},
                                         menu.showImage ? symbolForPluginClass(command->pluginClass)
                                                        : std::string()));
                break;
            case MenuItemParams::Case::submenuRef: {
                const auto inner = store.menu(params.id);
                // A menu already on the path would recurse without end.
                if (!inner || std::find(path.begin(), path.end(), inner->id) != path.end()) break;
                std::vector<MenuEntry> children;
                appendItems(*inner, store, engine, actions, extra, path, children);
                out.push_back(submenu(inner->name, std::move(children),
                                      menu.showImage ? "filemenu.and.cursorarrow" : ""));
                break;
            }
            case MenuItemParams::Case::labeledSeparator:
                out.push_back(params.label.empty() ? MenuEntry::separator()
                                                   : MenuEntry::label(params.label));
                break;
            case MenuItemParams::Case::separator:
                out.push_back(MenuEntry::separator());
                break;
            case MenuItemParams::Case::builtIn:
                if (auto entry = builtIn(params.item, store, engine, actions, extra))
                    out.push_back(std::move(*entry));
                break;
        }
    }
    path.pop_back();
}

}  // namespace

std::string barStatusLine(const EngineState& engine, const DataStore& store) {
    if (!engine.exists || !engine.running) return "Engine Stopped";
    return "Engine Running - " + counted(activeCount(store));
}

std::string extraStatusLine(const EngineState& engine, const DataStore& store) {
    if (!engine.running) return "Start Engine — " + counted(store.shortcuts.size());
    return std::string(engine.monitoring ? "Engine Running" : "Keyboard Paused") + " — " +
           counted(activeCount(store));
}

std::string extraStatusSymbol(const EngineState& engine) {
    if (!engine.running) return "circle";
    return engine.monitoring ? "circle.fill" : "pause.circle";
}

std::vector<MenuEntry> buildMenu(const QVMenu& menu, const DataStore& store,
                                 const EngineState& engine, const MenuActions& actions) {
    std::vector<EntityID> path;
    std::vector<MenuEntry> entries;
    appendItems(menu, store, engine, actions, false, path, entries);
    return entries;
}

std::vector<MenuEntry> buildExtraMenu(const DataStore& store, const EngineState& engine,
                                      const MenuActions& actions) {
    std::vector<MenuEntry> entries;
    if (engine.sessionLimit)
        entries = {MenuEntry::label(*engine.sessionLimit, "exclamationmark.triangle"),
                   MenuEntry::separator()};
    const auto main = std::find_if(store.menus.begin(), store.menus.end(),
                                   [](const QVMenu& m) { return m.isMainMenu; });
    if (main != store.menus.end()) {
        std::vector<EntityID> path;
        appendItems(*main, store, engine, actions, true, path, entries);
    } else {
        entries.push_back(action(engine.running
                                     ? (engine.monitoring ? "Engine Running" : "Keyboard Paused")
                                     : "Start Engine",
                                 call(actions.toggleEngine), {}, extraStatusSymbol(engine)));
        entries.push_back(MenuEntry::separator());
        entries.push_back(allShortcuts(store, actions, KeyStyle::extra));
        entries.push_back(MenuEntry::separator());
        entries.push_back(action("Online Manual…", call(actions.openManual)));
        entries.push_back(action("Preferences…", call(actions.openPreferences)));
        entries.push_back(
            action("Open Editor...", call(actions.openEditor), {}, "pencil.and.outline"));
    }
    entries.push_back(MenuEntry::separator());
    entries.push_back(action("Quit Qivra Pro", call(actions.quit), "Ctrl+Q", "power"));
    return entries;
}

std::string shortcutKeyText(const Shortcut& shortcut, const DataStore& store,
                            const KeyCodeMap& keys, bool barMenu) {
    for (const auto& reference : shortcut.launchers) {
        if (!reference.isActive) continue;
        const auto launcher = store.launcher(reference.launcherID);
        if (!launcher) continue;
        const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher->trigger);
        if (!hotkey || hotkey->keycode < 0) continue;
        const std::int64_t key = hotkey->keycode & 0xFF;
        const std::uint64_t modifiers = KeyCodeMap::relevantModifierFlags(
            hotkey->modifiers | (static_cast<std::uint64_t>(hotkey->keycode) & ~0xFFFFULL));
        if (!barMenu) return keys.displayString(key, modifiers);
        const auto character = keys.characterForKeyCode(key);
        if (!character || character->empty()) continue;
        const std::string names = KeyCodeMap::modifierNames(modifiers);
        return names + (names.empty() ? "" : "+") + platform::lowercased(*character);
    }
    return {};
}

std::string symbolForPluginClass(const std::string& pluginClass) {
    return std::string(commandSymbol(pluginClass));
}

}  // namespace qivra::app
