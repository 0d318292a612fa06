#include <algorithm>
#include <array>
#include <utility>

#include "models/commands/PluginType.h"
#include "models/contexts/AppIdentity.h"
#include "models/store/DataStore.h"
#include "models/store/IdentifierHandOut.h"
#include "models/store/RecordLookup.h"
#include "models/text/UnicodeText.h"

namespace qivra {

namespace {

// Fixed entries the earlier product put into its menus as commands.
constexpr std::array<std::string_view, 9> legacyFillerNames{
    "tarnik editor",      "qivra editor",      "online manual",    "qivra manual",
    "quit tarnik engine", "quit qivra engine", "preference panes", "menu of preference panes",
    "other apps..."};

constexpr std::array<std::string_view, 2> legacyMenuNames{"qivra", "tarnik"};

// Launch, switch to and show: the application command codes of a launcher.
constexpr std::array<std::int64_t, 3> appLauncherCodes{1, 6, 10};

const Action* firstCommand(const Shortcut& shortcut, const RecordTable<Action>& actions) {
    if (shortcut.actions.empty()) return nullptr;
    return store::firstWithID(actions, shortcut.actions.front().actionID);
}

template <class List, class Value>
bool contains(const List& names, const Value& value) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// A parameter's text, when it is one.
std::optional<std::string> textParameter(const ActionData& data, const char* key) {
    const auto found = data.find(key);
    return found == data.end() ? std::nullopt : found->second.stringValue();
}

}  // namespace

QVMenu DataStore::makeMenu(std::string name, std::vector<MenuItem> items) {
    QVMenu menu;
    menu.id = nextMenu();
    menu.name = std::move(name);
    menu.items = std::move(items);
    std::as_const(preferences)->applyMenuDefaults(menu);
    menu.imageIsTemplate = true;
    return menu;
}

Palette DataStore::makePalette(std::string name, std::vector<PaletteItem> items) {
    Palette palette;
    palette.id = nextPalette();
    palette.name = std::move(name);
    palette.items = std::move(items);
    std::as_const(preferences)->applyPaletteDefaults(palette);
    return palette;
}

bool DataStore::linkAction(Action action, EntityID toShortcut) {
    const EntityID actionID = action.id;
    actions.push_back(std::move(action));
    Shortcut* shortcut = store::firstWithID(shortcuts, toShortcut);
    if (shortcut == nullptr) return false;
    shortcut->actions.push_back({actionID, true, std::as_const(preferences)->commandRunParams(),
                                 std::as_const(preferences)->commandResultParams()});
    return true;
}

bool DataStore::linkLauncher(Launcher launcher, EntityID toShortcut) {
    const EntityID launcherID = launcher.id;
    launchers.push_back(std::move(launcher));
    Shortcut* shortcut = store::firstWithID(shortcuts, toShortcut);
    if (shortcut == nullptr) return false;
    shortcut->launchers.push_back({launcherID, true});
    return true;
}

bool DataStore::linkContext(Context context, EntityID toShortcut) {
    const EntityID contextID = context.id;
    contexts.push_back(std::move(context));
    Shortcut* shortcut = store::firstWithID(shortcuts, toShortcut);
    if (shortcut == nullptr) return false;
    shortcut->contexts.push_back({contextID, true});
    return true;
}

void DataStore::unlinkAction(EntityID actionID, EntityID fromShortcut) {
    erase_if(actions, [&](const Action& action) { return action.id == actionID; });
    if (Shortcut* shortcut = store::firstWithID(shortcuts, fromShortcut))
        std::erase_if(shortcut->actions, [&](const ActionReference& reference) {
            return reference.actionID == actionID;
        });
}

std::optional<EntityID> DataStore::duplicateShortcut(EntityID id) {
    const Shortcut* source = store::firstWithID(std::as_const(shortcuts), id);
    if (source == nullptr) return std::nullopt;
    Shortcut copy = *source;

    // Check both counters before changing anything.
    std::size_t commandsToCopy = 0;
    if (std::as_const(preferences)->copyCommandsOnDuplicate)
        for (const auto& reference : copy.actions)
            if (store::firstWithID(std::as_const(actions), reference.actionID)) ++commandsToCopy;
    IdentifierHandOut shortcutIDs(nextShortcutID, shortcuts, "shortcut");
    IdentifierHandOut commandIDs(nextActionID, actions, "command");
    shortcutIDs.require(1);
    commandIDs.require(commandsToCopy);

    copy.id = shortcutIDs.next();
    copy.name += " Copy";
    if (std::as_const(preferences)->copyCommandsOnDuplicate) {
        for (auto& reference : copy.actions) {
            const Action* command = store::firstWithID(std::as_const(actions), reference.actionID);
            if (command == nullptr) continue;
            Action commandCopy = *command;
            commandCopy.id = commandIDs.next();
            reference.actionID = commandCopy.id;
            actions.push_back(std::move(commandCopy));
        }
    }
    shortcuts.push_back(std::move(copy));
    return shortcuts.back().id;
}

std::optional<QVMenu> DataStore::mainMenu() const {
    for (const auto& menu : menus)
        if (menu.isMainMenu) return menu;
    return std::nullopt;
}

EntityID DataStore::ensureMainMenu() {
    sanitizeLegacyMenus();
    const auto main = std::find_if(menus.begin(), menus.end(),
                                   [](const QVMenu& menu) { return menu.isMainMenu; });
    if (main == menus.end()) {
        const EntityID id = nextMenu();
        menus.insert(menus.begin(), QVMenu::defaultMainMenu(id));
        return id;
    }
    const auto running = MenuItemParams::builtIn(BuiltInMenuItem::runningApplications);
    const auto hasParams = [](const MenuItemParams& params) {
        return [params](const MenuItem& item) { return item.params == params; };
    };
    auto& items = main->items;
    if (std::none_of(items.begin(), items.end(), hasParams(running))) {
        auto at = std::find_if(items.begin(), items.end(),
                               hasParams(MenuItemParams::builtIn(BuiltInMenuItem::statusLine)));
        at = at == items.end() ? items.begin() : at + 1;
        items.insert(at, MenuItem{MenuItemType::builtIn, true, running});
    }
    return main->id;
}

void DataStore::sanitizeLegacyMenus() {
    const auto isFillerItem = [&](const MenuItem& item) {
        switch (item.params.kind) {
            case MenuItemParams::Case::actionRef: {
                const Action* command = store::firstWithID(std::as_const(actions), item.params.id);
                return command != nullptr && isLegacyMenuFillerAction(*command);
            }
            case MenuItemParams::Case::shortcutRef: {
                const Shortcut* shortcut =
                    store::firstWithID(std::as_const(shortcuts), item.params.id);
                return shortcut != nullptr && isLegacyMenuFillerShortcut(*shortcut);
            }
            default:
                return false;
        }
    };
    for (auto& menu : menus)
        std::erase_if(menu.items, isFillerItem);

    if (mainMenu()) {
        erase_if(menus, [](const QVMenu& menu) {
            return !menu.isMainMenu && menu.inBar &&
                   contains(legacyMenuNames, platform::lowercased(menu.name));
        });
    }
    erase_if(menus, [](const QVMenu& menu) {
        return !menu.isMainMenu && !menu.inBar && menu.items.empty() && menu.launchers.empty();
    });
}

bool DataStore::isLegacyMenuFillerAction(const Action& action) {
    return contains(legacyFillerNames, platform::lowercased(action.name));
}

bool DataStore::isLegacyMenuFillerShortcut(const Shortcut& shortcut,
                                           const RecordTable<Action>& actions) {
    const Action* command = firstCommand(shortcut, actions);
    return command != nullptr && isLegacyMenuFillerAction(*command);
}

bool DataStore::isLegacyMenuFillerShortcut(const Shortcut& shortcut) const {
    return isLegacyMenuFillerShortcut(shortcut, actions);
}

bool DataStore::isAppLauncherShortcut(const Shortcut& shortcut) const {
    if (!shortcut.isActive) return false;
    const Action* command = firstCommand(shortcut, actions);
    if (command == nullptr || command->pluginClass != pluginClass(PluginType::application))
        return false;
    std::optional<std::int64_t> code;
    for (const char* key : {"actionType", "Action"}) {
        const auto found = command->data.find(key);
        if (found != command->data.end()) code = found->second.intValue();
        if (code) break;
    }
    return contains(appLauncherCodes, code.value_or(0));
}

std::optional<Shortcut> DataStore::appLauncherShortcut(
    const RunningApplicationInfo& application) const {
    const std::string displayName = application.localizedName.value_or("");
    const std::string bundlePath = application.bundlePath.value_or("");
    const std::string bundleFileName = AppIdentity::lastPathComponent(bundlePath);
    for (const auto& shortcut : shortcuts) {
        if (!isAppLauncherShortcut(shortcut)) continue;
        const ActionData& data = firstCommand(shortcut, actions)->data;
        if (platform::equalsIgnoringCase(shortcut.name, displayName)) return shortcut;

        auto appName = textParameter(data, "appName");
        if (!appName) appName = textParameter(data, "AppName");
        if (appName && !appName->empty() && platform::equalsIgnoringCase(*appName, displayName))
            return shortcut;

        for (const char* key : {"applicationPath", "AppPath", "appPath", "path"}) {
            const auto path = textParameter(data, key);
            if (path && !path->empty() &&
                (*path == bundlePath || AppIdentity::lastPathComponent(*path) == bundleFileName))
                return shortcut;
        }
    }
    return std::nullopt;
}

}  // namespace qivra
