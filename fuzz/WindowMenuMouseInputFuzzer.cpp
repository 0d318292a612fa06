// A command's JSON as the window, menu-bar and mouse commands read it: the
// menu path split (also of the raw bytes), the path steps and settings
// checks, the movement list, and the window readings may not crash, and what
// they give holds its bounds.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "models/AnyCodable.h"
#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/windows/WindowPlugin.h"

using namespace qivra;
using plugins::MenuPlugin;
using plugins::MousePlugin;
using plugins::WindowPlugin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& part : MenuPlugin::splitMenuPath(text))
        if (part.empty()) __builtin_trap();

    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return 0;
    AnyCodableMap parameters;
    try {
        for (const auto& [key, value] : json.items())
            parameters[key] = value.get<AnyCodable>();
    } catch (const std::exception&) {
        return 0;
    }
    MenuPlugin::resolvedActionType(parameters);
    MenuPlugin::pathSteps(parameters);
    MenuPlugin::settingsProblem(parameters);

    for (const auto& step : MousePlugin::parsedSteps(parameters))
        if (step.wheel < 1) __builtin_trap();
    MousePlugin::resolvedCoordSystem(parameters);
    MousePlugin::hasLegacyAction(parameters);

    WindowPlugin::resolvedActionType(parameters);
    WindowPlugin::tilePosition(parameters);
    for (const char* key : {"x", "y", "width", "height", "widthPercent", "scrollCount"})
        WindowPlugin::numberValue(parameters, {key});
    return 0;
}
