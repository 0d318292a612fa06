#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The command kinds; each value's class key is what Action.pluginClass stores.
enum class PluginType {
    keyboardShortcut,
    keyShortcut,
    appleScript,
    application,
    clipboard,
    command,
    document,
    finderWindow,
    folder,
    interface,
    menu,
    message,
    mouse,
    network,
    pause,
    preference,
    print,
    sound,
    system,
    url,
    window,
    qivra,
    shortcutsApp,
    webAPI,
    aiAction,
    focusMode,
    textTransform,
    fileOperation,
    conditional,
    javascript,
    speech,
};

// Every kind, in declaration order.
const std::array<PluginType, 31>& allPluginTypes();
// The class key ("KeyboardShortcut" types text, "KeyShortcut" presses keys).
std::string_view pluginClass(PluginType type);
// Exact and case-sensitive.
std::optional<PluginType> pluginTypeFromClass(std::string_view pluginClass);

void to_json(Json& out, PluginType type);
void from_json(const Json& in, PluginType& type);

}  // namespace qivra
