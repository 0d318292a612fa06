#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"
#include "platform/statusbar/StatusBar.h"

namespace qivra::app {

using platform::MenuEntry;

// What choosing an entry does, supplied by the application.
struct MenuActions {
    std::function<void(EntityID)> runShortcut;
    std::function<void(EntityID)> runAction;
    std::function<void()> toggleEngine;
    std::function<void()> openEditor;
    std::function<void()> openManual;
    std::function<void()> openPreferences;
    std::function<void()> quit;
    // Names the shortcuts' hotkeys beside their entries; none without it.
    const KeyCodeMap* keys = nullptr;
    // The Speech submenu's switches and the states they show, read as the
    // menu is built; without them its entry says speech is not available.
    struct Speech {
        std::function<bool()> listening;
        std::function<bool()> voiceWake;
        std::function<void()> toggleListening;
        std::function<void()> toggleVoiceWake;
    };
    std::optional<Speech> speech;
    // The entries of "Running Applications", listed as the menu is built;
    // without it the submenu says the list is not available.
    std::function<std::vector<MenuEntry>()> runningApplications;
};

// The engine's state the built-in entries show.
struct EngineState {
    bool exists = false;
    bool running = false;
    bool monitoring = false;
    // The newest run of a shortcut: its name, and whether it failed.
    std::optional<std::pair<std::string, bool>> lastRun;
    // What the display session keeps hotkeys and typing from (a Wayland
    // session), shown at the top of the tray bolt's menu; none on X11.
    std::optional<std::string> sessionLimit = std::nullopt;
};

// "Engine Running - 1 shortcut" / "Engine Stopped" for the user's bar menus.
std::string barStatusLine(const EngineState& engine, const DataStore& store);
// "Engine Running — 3 shortcuts", "Start Engine — 3 shortcuts" for the extra:
// plain text any font draws, the state's colour left to its symbol.
std::string extraStatusLine(const EngineState& engine, const DataStore& store);
// "circle.fill" running, "pause.circle" with the keyboard paused, "circle" stopped.
std::string extraStatusSymbol(const EngineState& engine);

// Builds the entries of one of the user's menus. Submenus that lead back to
// a menu already on the path stop there, so any store builds in bounded
// depth.
std::vector<MenuEntry> buildMenu(const QVMenu& menu, const DataStore& store,
                                 const EngineState& engine, const MenuActions& actions);

// The tray bolt's menu: the session's limit when there is one, the main
// menu's entries, else the default entries, then a separator and "Quit
// Qivra Pro".
std::vector<MenuEntry> buildExtraMenu(const DataStore& store, const EngineState& engine,
                                      const MenuActions& actions);

// The key combination a menu shows for a shortcut: from its first active
// launcher with a hotkey (the key in the low byte of the key code, the
// modifier flags in `modifiers` and above the low 16 bits of the key code).
// `barMenu`: the key's character on the layout in lower case, skipping
// hotkeys whose key types none ("Ctrl+Alt+a"); else the combination as
// KeyCodeMap::displayString writes it ("Ctrl+Alt+A", "Super+F5"). A
// negative key code names no key.
std::string shortcutKeyText(const Shortcut& shortcut, const DataStore& store,
                            const KeyCodeMap& keys, bool barMenu);

// The product's symbol for a command's plugin class ("keyboard", "link"…).
std::string symbolForPluginClass(const std::string& pluginClass);

}  // namespace qivra::app
