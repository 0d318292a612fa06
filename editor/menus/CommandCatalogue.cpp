#include "editor/menus/CommandCatalogue.h"

#include <QVariantMap>
#include <algorithm>
#include <utility>

#include "models/commands/CommandNaming.h"

namespace qivra::editor::CommandCatalogue {

namespace {

using Kind = CatalogueRow::Kind;

struct Item {
    const char* title;
    const char* code;
    std::optional<std::int64_t> actionType = std::nullopt;
};

CatalogueRow entry(const std::string& pluginClass, const Item& item) {
    return {Kind::entry, {item.title, item.code, pluginClass, item.actionType}};
}

CatalogueRow divider() {
    return {Kind::divider};
}

// A category whose entries all run in one plugin; nullptr marks a divider.
CatalogueCategory category(const char* title, const char* pluginClass,
                           std::initializer_list<std::optional<Item>> items) {
    CatalogueCategory result{title, {}};
    for (const auto& item : items)
        result.rows.push_back(item ? entry(pluginClass, *item) : divider());
    return result;
}

const std::nullopt_t split = std::nullopt;

// Only commands that can work on Linux: what always refuses here
// (linuxRefusal) is not offered; stored ones still run and say why not.
std::vector<CatalogueCategory> menuCategories() {
    std::vector<CatalogueCategory> table;
    // The Application and Clipboard plugins choose their command by code;
    // the codes go beside the names so that each entry does what it says.
    table.push_back(category("Application", "ApplicationShortcut",
                             {Item{"Launch", "launch"}, Item{"Switch To", "switchTo", 6},
                              Item{"Show/Hide", "showHide", 10}, Item{"Quit", "quit", 16},
                              Item{"Relaunch", "relaunch", 19}}));
    table.push_back(
        category("Clipboard", "ClipboardShortcut",
                 {Item{"Set Text", "setText"}, Item{"Copy", "copy", 3}, Item{"Paste", "paste", 5},
                  Item{"Find & Replace", "findReplace", 9}}));
    table.push_back(category(
        "Document", "DocumentShortcut",
        {Item{"Open Document", "open"}, Item{"Open Document with App", "openWith"},
         Item{"Recent Documents", "recent"}, Item{"Open Selection with App", "openSelection"}}));
    table.push_back(
        {"Folder",
         {entry("FinderWindowShortcut", {"Display Folder in File Manager", "showFolder"}),
          entry("FolderShortcut", {"Display Folder Hierarchy", "hierarchy"}),
          entry("FolderShortcut",
                {"Display Hierarchy of Selected Folder", "selectionHierarchy"})}});
    table.push_back(
        category("File Operation", "FileOperationAction",
                 {Item{"Copy", "copy"}, Item{"Move", "move"}, Item{"Rename", "rename"},
                  Item{"Delete (Trash)", "delete"}, Item{"Create Directory", "createDirectory"},
                  Item{"Compress (ZIP)", "compress"}, Item{"Decompress", "decompress"},
                  Item{"Create Symlink", "symlink"}, Item{"Get File Info", "info"}}));
    table.push_back(category("Internet", "URLShortcut",
                             {Item{"Open URL", "openURL"}, Item{"Compose Email", "email"}}));
    table.push_back({"Keyboard",
                     {entry("KeyboardShortcut", {"Type Text", "typeText"}),
                      entry("KeyShortcut", {"Press Key", "press"}),
                      entry("KeyShortcut", {"Release Key", "release", 3})}});
    table.push_back(
        category("Menu", "MenuShortcut",
                 {Item{"Click Menu Item", "click"}, Item{"Show Submenu as Popup", "submenu"},
                  Item{"Show Full Menu Bar", "fullBar"}}));
    table.push_back(
        category("Mouse", "MouseShortcut",
                 {Item{"Screen", "screen"}, Item{"Window (Accessibility)", "window"},
                  Item{"Focus (Accessibility)", "focus"}, split, Item{"Click", "click"},
                  Item{"Move", "move"}, Item{"Drag", "drag"}, Item{"Scroll", "scroll"}}));
    table.push_back(
        category("UI Element", "InterfaceShortcut",
                 {Item{"Press Button", "press"}, Item{"Set Text Field", "setText"},
                  Item{"Toggle Checkbox", "toggle"}, Item{"Select Radio Button", "radio"},
                  Item{"Set Slider Value", "slider"}, Item{"Click Element", "click"},
                  Item{"Read Value", "read"}, Item{"Wait for Element", "wait"}}));
    table.push_back(
        category("Network", "NetworkShortcut",
                 {Item{"Switch Location", "switchLocation"},
                  Item{"Show Locations Menu", "locationsMenu"}, Item{"Mount Volume", "mount"}}));
    table.push_back(category(
        "Printer", "PrintShortcut",
        {Item{"Set Default Printer", "setDefault"}, Item{"Print Selection", "printSelection"}}));
    table.push_back({"Script",
                     {entry("CommandShortcut", {"Run Shell Command", "run"}),
                      entry("JavaScriptAction", {"Run JavaScript", "run"})}});
    table.push_back(category("Sound", "SoundShortcut",
                             {Item{"Play Sound File", "play"}, Item{"Volume Up", "volumeUp"},
                              Item{"Volume Down", "volumeDown"}, Item{"Mute / Unmute", "mute"},
                              Item{"Full Volume", "fullVolume"}}));
    table.push_back(
        category("Focus Mode", "FocusModeAction",
                 {Item{"Toggle DND", "toggle"}, Item{"Enable DND", "enable"},
                  Item{"Disable DND", "disable"}, Item{"Set Focus by Name", "setByName"}}));
    table.push_back(
        category("Desktop Settings", "PreferenceShortcut",
                 {Item{"Open Settings Pane", "openPane"}, Item{"Show Settings Menu", "menu"},
                  Item{"Open Third-Party Pane", "thirdParty"}}));
    table.push_back(
        category("System", "SystemShortcut",
                 {Item{"Restart", "restart"}, Item{"Shut Down", "shutdown"}, Item{"Sleep", "sleep"},
                  Item{"Log Out", "logout"}, Item{"Screen Saver", "screensaver"},
                  Item{"Eject Removable Media", "eject"}, Item{"Empty Trash", "emptyTrash"}}));
    table.push_back(
        category("Unix", "CommandShortcut",
                 {Item{"Run Command Text", "runText"}, Item{"Run Command File", "runFile"}}));
    CatalogueRow pauses{Kind::submenu, {}, "Pause / Wait", {}};
    for (const auto& [title, code] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Pause for Duration", "pause"},
             {"Wait Until App Launches", "waitLaunchApp"},
             {"Wait Until Any App Launches", "waitLaunchAny"},
             {"Wait Until App Quits", "waitQuitApp"},
             {"Wait Until Front App Quits", "waitQuitFront"},
             {"Wait Until App Becomes Front", "waitFrontApp"},
             {"Wait Until Front App Changes", "waitFrontChanges"},
             {"Wait Until App Goes to Background", "waitBackground"},
             {"Wait Until Front Window Appears", "waitFrontWindow"},
             {"Wait Until Window Title Equals", "waitWindowEquals"},
             {"Wait Until Window Title Contains", "waitWindowContains"},
             {"Wait Until Window Title Starts With", "waitWindowStarts"},
             {"Wait Until Window Title Ends With", "waitWindowEnds"},
             {"Wait Until Window Title Changes", "waitWindowChanges"}})
        pauses.entries.push_back({title, code, "PauseShortcut"});
    table.push_back({"Utility", {pauses, entry("MessageShortcut", {"Show Message", "show"})}});
    table.push_back(category("Window", "WindowShortcut",
                             {Item{"Zoom Window", "zoom"},
                              Item{"Zoom All Windows", "zoomAll"},
                              Item{"Minimize Window", "minimize"},
                              Item{"Minimize All Windows", "minimizeAll"},
                              Item{"Show All Windows", "showAll"},
                              Item{"Toggle Toolbar", "toolbar"},
                              Item{"Close Window", "close"},
                              Item{"Close All Windows", "closeAll"},
                              split,
                              Item{"Move Window (absolute)", "move"},
                              Item{"Move Window (relative)", "moveRelative"},
                              Item{"Center Window", "center"},
                              split,
                              Item{"Resize Window (absolute)", "resize"},
                              Item{"Resize Window (relative pixels)", "resizeRelative"},
                              Item{"Resize Window (relative percent)", "resizePercent"},
                              Item{"Resize to Screen", "resizeToScreen"},
                              split,
                              Item{"Next Window", "next"},
                              Item{"Previous Window", "previous"},
                              split,
                              Item{"Scroll Down", "scrollDown"},
                              Item{"Scroll Up", "scrollUp"},
                              Item{"Scroll to Bottom", "scrollBottom"},
                              Item{"Scroll to Top", "scrollTop"},
                              Item{"Scroll Right", "scrollRight"},
                              Item{"Scroll Left", "scrollLeft"},
                              Item{"Scroll to Right End", "scrollRightEnd"},
                              Item{"Scroll to Left End", "scrollLeftEnd"}}));
    table.push_back(category(
        "Speech", "SpeechAction",
        {Item{"Speak Text", "speak"}, Item{"Speak Clipboard", "speakClipboard"},
         Item{"Cancel Speech", "cancelSpeech"}, split, Item{"Start Listening", "startListening"},
         Item{"Stop Listening", "stopListening"}, Item{"Toggle Listening", "toggleListen"}, split,
         Item{"Start Voice Wake", "startVoiceWake"}, Item{"Stop Voice Wake", "stopVoiceWake"},
         Item{"Toggle Voice Wake", "toggleWake"}, split, Item{"Set Voice", "setVoice"},
         Item{"Set Speaking Rate", "setRate"}}));
    table.push_back(category(
        "Qivra", "QivraShortcut",
        {Item{"Open Editor", "openEditor"}, Item{"Open Preferences", "openPreferences"},
         Item{"Show Activity Report", "showReport"}, Item{"Toggle Engine", "toggleEngine"},
         Item{"Run Last Shortcut", "lastAction"}, Item{"Run Previous Shortcut", "previousAction"},
         Item{"Test Edited Shortcut", "testEdited"}, Item{"Run Shortcut by Name", "runByName"},
         Item{"Quit Qivra", "quit"}}));
    return table;
}

std::vector<CatalogueCategory> paletteCategories() {
    auto table = menuCategories();
    const auto titled = [&](const char* title) {
        return std::find_if(table.begin(), table.end(),
                            [&](const CatalogueCategory& c) { return c.title == title; });
    };
    auto speech = *titled("Speech");
    table.erase(titled("Speech"));
    table.insert(titled("Sound") + 1, std::move(speech));
    return table;
}

QVariantMap entryModel(const CatalogueEntry& entry, int& key) {
    return {{"kind", "entry"}, {"title", QString::fromStdString(entry.title)}, {"key", key++}};
}

}  // namespace

const std::vector<CatalogueCategory>& categories(CatalogueVariant variant) {
    static const auto menu = menuCategories();
    static const auto palette = paletteCategories();
    return variant == CatalogueVariant::menu ? menu : palette;
}

std::vector<const CatalogueEntry*> entries(CatalogueVariant variant) {
    std::vector<const CatalogueEntry*> all;
    for (const auto& category : categories(variant))
        for (const auto& row : category.rows) {
            if (row.kind == Kind::entry) all.push_back(&row.entry);
            for (const auto& nested : row.entries)
                all.push_back(&nested);
        }
    return all;
}

QVariantList menuModel(CatalogueVariant variant) {
    QVariantList model;
    int key = 0;  // in the order of entries()
    for (const auto& category : categories(variant)) {
        QVariantList rows;
        for (const auto& row : category.rows) {
            if (row.kind == Kind::entry) {
                rows.append(entryModel(row.entry, key));
            } else if (row.kind == Kind::divider) {
                rows.append(QVariantMap{{"kind", "divider"}});
            } else {
                QVariantList nested;
                for (const auto& entry : row.entries)
                    nested.append(entryModel(entry, key));
                rows.append(QVariantMap{{"kind", "submenu"},
                                        {"title", QString::fromStdString(row.title)},
                                        {"rows", nested}});
            }
        }
        model.append(
            QVariantMap{{"title", QString::fromStdString(category.title)}, {"rows", rows}});
    }
    return model;
}

EntityID addCommand(DataStore& store, const CatalogueEntry& entry) {
    const EntityID id = store.nextAction();
    Action action{.id = id, .pluginClass = entry.pluginClass};
    action.data["subAction"] = AnyCodable(entry.code);
    if (entry.actionType) action.data["actionType"] = AnyCodable(*entry.actionType);
    action.name = std::as_const(store.preferences)->suggestNameNew ? entry.title
                                                                   : CommandNaming::genericName(id);
    store.actions.push_back(std::move(action));
    return id;
}

}  // namespace qivra::editor::CommandCatalogue
