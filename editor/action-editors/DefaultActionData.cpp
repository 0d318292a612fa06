#include "editor/action-editors/DefaultActionData.h"

#include <cstdint>

namespace qivra::editor {

namespace {

using I = std::int64_t;
const AnyCodable empty{std::string()};

ActionData folderDefaults() {
    return {{"actionType", I{1}},       {"path", empty},          {"depth", I{3}},
            {"displayIcons", true},     {"genericIcons", false},  {"showDocuments", true},
            {"showApplications", true}, {"showFolders", true},    {"showPackageContents", false},
            {"openFolder", false},      {"showInvisible", false}, {"showExtensions", true}};
}

}  // namespace

ActionData defaultActionData(std::string_view pluginClass) {
    const std::string_view c = pluginClass;
    if (c == "KeyboardShortcut")
        return {
            {"actionType", I{1}},      {"text", empty},       {"dateFormat", "yyyy-MM-dd HH:mm:ss"},
            {"charsPerSecond", 100.0}, {"charSecond", 100.0}, {"usePaste", false}};
    if (c == "ClipboardShortcut")
        return {{"actionType", I{1}},
                {"text", empty},
                {"dateFormat", "yyyy-MM-dd HH:mm:ss"},
                {"appendToClipboard", false},
                {"pasteAfter", false}};
    if (c == "KeyShortcut")
        return {{"actionType", I{1}}, {"keycode", I{0}}, {"modifiers", I{0}}, {"hasKey", false}};
    if (c == "ApplicationShortcut")
        return {{"actionType", I{1}},  {"applicationPath", empty}, {"appName", empty},
                {"hideOthers", false}, {"force", false},           {"order", I{0}}};
    if (c == "TextTransformAction")
        return {{"actionType", I{0}},
                {"useClipboard", true},
                {"writeToClipboard", true},
                {"pasteAfter", true}};
    if (c == "DocumentShortcut")
        return {{"actionType", I{1}},
                {"documentPath", empty},
                {"applicationPath", empty},
                {"appName", empty},
                {"order", I{0}}};
    if (c == "URLShortcut")
        return {{"actionType", I{1}}, {"url", empty},     {"address", empty},
                {"subject", empty},   {"message", empty}, {"applicationPath", empty}};
    if (c == "CommandShortcut")
        return {{"actionType", I{1}},
                {"command", empty},
                {"scriptPath", empty},
                {"runInTerminal", false}};
    if (c == "AppleScriptShortcut")
        return {{"actionType", I{1}}, {"script", empty}, {"scriptPath", empty}};
    if (c == "JavaScriptAction")
        return {{"script", empty}, {"writeToClipboard", true}, {"pasteAfter", false}};
    if (c == "ShortcutsAppAction")
        return {{"shortcutName", empty}, {"input", empty}, {"runInApp", false}};
    if (c == "SystemShortcut") return {{"actionType", I{1}}};
    if (c == "PreferenceShortcut")
        return {{"actionType", I{1}}, {"paneName", empty}, {"panePath", empty}};
    if (c == "MenuShortcut")
        return {{"actionType", I{3}},
                {"menuPath", empty},
                {"matchType", I{2}},
                {"displayOnly", true},
                {"applicationPath", empty}};
    if (c == "FolderShortcut") return folderDefaults();
    if (c == "FinderWindowShortcut")
        return {{"actionType", I{1}}, {"path", empty},     {"viewType", I{3}},
                {"newWindow", false}, {"closeAll", false}, {"customWindow", false},
                {"windowX", I{100}},  {"windowY", I{100}}, {"windowW", I{800}},
                {"windowH", I{600}}};
    if (c == "WindowShortcut")
        return {{"actionType", I{0}},
                {"origin", I{0}},
                {"x", 0.0},
                {"y", 0.0},
                {"width", 800.0},
                {"height", 600.0},
                {"widthPercent", 100.0},
                {"heightPercent", 100.0},
                {"centerH", true},
                {"centerV", true},
                {"scrollCount", I{1}},
                {"scrollUnit", I{0}}};
    if (c == "MouseShortcut")
        return {{"coordSystem", I{1}},
                {"actionType", I{1}},
                {"subAction", "screen"},
                {"movements", AnyCodable::Array{}}};
    if (c == "InterfaceShortcut")
        return {{"actionType", I{0}}, {"subAction", "press"}, {"role", "push button"},
                {"title", empty},     {"identifier", empty},  {"applicationPath", empty},
                {"value", empty},     {"timeout", 10.0}};
    if (c == "FocusModeAction")
        return {{"actionType", I{0}}, {"subAction", "toggle"}, {"focusName", empty}};
    if (c == "MessageShortcut")
        return {{"actionType", I{1}},    {"subAction", "show"},   {"title", empty},
                {"message1", empty},     {"message2", empty},     {"button1Label", "OK"},
                {"button2Label", empty}, {"button1Action", I{0}}, {"button2Action", I{0}}};
    if (c == "NetworkShortcut")
        return {{"actionType", I{1}},    {"subAction", "switchLocation"},
                {"locationName", empty}, {"server", empty},
                {"directory", empty},    {"username", empty},
                {"password", empty}};
    if (c == "SpeechAction")
        return {{"subAction", "speak"}, {"text", empty}, {"voice", empty}, {"rate", I{180}}};
    if (c == "QivraShortcut")
        return {{"actionType", I{1}}, {"subAction", "openEditor"}, {"shortcutName", empty}};
    if (c == "FileOperationAction")
        return {{"actionType", I{0}},
                {"subAction", "copy"},
                {"source", empty},
                {"destination", empty},
                {"newName", empty}};
    if (c == "SoundShortcut")
        return {{"actionType", I{1}},
                {"subAction", "play"},
                {"soundName", empty},
                {"soundPath", empty}};
    if (c == "PauseShortcut")
        return {{"actionType", I{1}},   {"subAction", "pause"}, {"duration", 1.0},
                {"maxDuration", 5.0},   {"random", false},      {"appName", empty},
                {"windowTitle", empty}, {"ignoreCase", true},   {"invertCondition", false},
                {"timeout", 0.0}};
    return {};
}

}  // namespace qivra::editor
