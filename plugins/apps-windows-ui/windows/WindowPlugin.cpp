#include "plugins/apps-windows-ui/windows/WindowPlugin.h"

#include <array>
#include <utility>

#include "plugins/apps-windows-ui/accessibility/FrontWindow.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::AXStatus;

namespace {

struct Command {
    std::int64_t code;
    std::initializer_list<std::string_view> names;
    std::string_view done;
};

constexpr std::int64_t highestCode = 25;

const std::array<Command, 26>& commands() {
    static const std::array<Command, 26> table{{
        {0, {"zoom"}, "Zoomed the front window"},
        {1, {"zoomAll"}, "Zoomed every window"},
        {2, {"minimize"}, "Minimized the front window"},
        {3, {"minimizeAll"}, "Minimized every window"},
        {4, {"showAll"}, "Showed every window"},
        {5, {"toolbar", "toggleToolbar"}, "Toggled the toolbar"},
        {6, {"close"}, "Closed the front window"},
        {7, {"closeAll"}, "Closed every window"},
        {8, {"move", "moveAbsolute"}, "Moved the front window"},
        {9, {"moveRelative"}, "Moved the front window"},
        {10, {"resize", "resizeAbsolute"}, "Resized the front window"},
        {11, {"resizeRelative", "resizeRelativePoint"}, "Resized the front window"},
        {12, {"resizePercent", "resizeRelativePercent"}, "Resized the front window"},
        {13, {"next", "nextWindow"}, "Switched to the next window"},
        {14, {"previous", "previousWindow"}, "Switched to the previous window"},
        {15, {"scrollDown"}, "Scrolled down"},
        {16, {"scrollUp"}, "Scrolled up"},
        {17, {"scrollBottom", "scrollDownTo"}, "Scrolled to the bottom"},
        {18, {"scrollTop", "scrollUpTo"}, "Scrolled to the top"},
        {19, {"scrollRight"}, "Scrolled right"},
        {20, {"scrollLeft"}, "Scrolled left"},
        {21, {"scrollRightEnd", "scrollRightTo"}, "Scrolled to the right end"},
        {22, {"scrollLeftEnd", "scrollLeftTo"}, "Scrolled to the left end"},
        {23, {"center"}, "Centered the front window"},
        {24, {"resizeScreen", "resizeToScreen"}, "Resized the front window to the screen"},
        {25, {"tile"}, "Tiled the front window"},
    }};
    return table;
}

}  // namespace

WindowPlugin::WindowPlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                           platform::Workspace& workspace, FrontApplicationRecord& record,
                           platform::PointerSynth& pointer, const platform::Screen* screen)
    : loop_(loop),
      ax_(accessibility),
      workspace_(workspace),
      record_(record),
      pointer_(pointer),
      screen_(screen) {}

std::optional<WindowTilePosition> WindowPlugin::tilePosition(const AnyCodableMap& data) {
    auto text = stringParameter(data, "tile");
    if (!text) text = stringParameter(data, "position");
    if (!text) return std::nullopt;
    return parseWindowTilePosition(*text);
}

std::int64_t WindowPlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction"))
        for (const auto& command : commands())
            for (const std::string_view known : command.names)
                if (*name == known) return command.code;
    if (const auto code = firstInteger(data, {"actionType", "Action"})) return *code;
    if (tilePosition(data)) return tileCode;
    return 0;
}

std::string_view WindowPlugin::successText(std::int64_t code) {
    if (code < 0 || code > highestCode) return {};
    return commands()[static_cast<std::size_t>(code)].done;
}

std::optional<double> WindowPlugin::numberValue(const AnyCodableMap& data,
                                                std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (const auto number = numberParameter(data, key)) return number;
        if (const auto* value = parameter(data, key))
            if (const auto whole = value->intValue()) return static_cast<double>(*whole);
    }
    return std::nullopt;
}

std::optional<std::string> WindowPlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = resolvedActionType(data);
    if (code == tileCode) {
        if (!tilePosition(data)) return noTilePosition;
        return std::nullopt;
    }
    if (code < 0 || code > highestCode) return unknownCommand;
    return std::nullopt;
}

PluginResult WindowPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::int64_t code = resolvedActionType(data);
    PluginResult result = body(code, data);
    if (result.kind() != PluginResult::Kind::success) return result;
    const auto front = frontApplication();
    const auto name = front ? front->localizedName : std::nullopt;
    return PluginResult::successWithOutput(std::string(successText(code)) + " in " +
                                           (name && !name->empty() ? *name : "the front app") +
                                           ".");
}

std::optional<std::string> WindowPlugin::refusal() {
    const auto status = ax_.status();
    if (status.usable()) return std::nullopt;
    return platform::accessibilityRefusal(permissionNeed, status);
}

std::optional<platform::RunningApplication> WindowPlugin::frontApplication() {
    return loop_.callOnMain([&] { return frontUserApplication(workspace_, record_); });
}

std::optional<WindowPlugin::Target> WindowPlugin::frontWindow() {
    const auto front = frontApplication();
    if (!front) return std::nullopt;
    AXElement application = ax_.applicationElement(front->pid);
    AXElement window = applicationWindow(ax_, application, {"AXFocusedWindow"});
    if (!window) return std::nullopt;
    return Target{std::move(application), std::move(window)};
}

PluginResult WindowPlugin::body(std::int64_t code, const AnyCodableMap& data) {
    if (code == 13 || code == 14) return cycle(code == 13);
    if (code == tileCode) return tile(data);
    if (auto message = refusal()) return PluginResult::failure(*message);
    const auto target = frontWindow();
    if (!target) return PluginResult::failure(noFrontWindow);
    return perform(code, *target, data);
}

PluginResult WindowPlugin::perform(std::int64_t code, const Target& target,
                                   const AnyCodableMap& data) {
    const AXElement& window = target.window;
    switch (code) {
        case 0:
            return pressButton(window, {"AXZoomButton", "AXFullScreenButton"});
        case 1:
        case 3:
        case 4:
        case 7:
            return everyWindow(code, target);
        case 2:
            return setMinimized(window, true);
        case 5:
            return pressButton(window, {"AXToolbarButton"});
        case 6:
            return pressButton(window, {"AXCloseButton"});
        case 8:
            return moveAbsolute(window, data);
        case 9:
            return moveRelative(window, data);
        case 10:
        case 11:
        case 12:
        case 24:
            return resize(code, window, data);
        case 15:
        case 16:
        case 19:
        case 20:
            return scrollBySteps(code, window, data);
        case 17:
        case 18:
        case 21:
        case 22:
            return scrollToEnd(code, window);
        default:
            return center(window, data);
    }
}

PluginResult WindowPlugin::everyWindow(std::int64_t code, const Target& target) {
    const auto windows = axElementArray(ax_, target.application, "AXWindows");
    if (windows.empty()) return PluginResult::failure(noWindows);
    PluginResult last = PluginResult::success();
    for (const auto& window : windows) {
        if (code == 1)
            last = pressButton(window, {"AXZoomButton", "AXFullScreenButton"});
        else if (code == 3 || code == 4)
            last = setMinimized(window, code == 3);
        else
            last = pressButton(window, {"AXCloseButton"});
    }
    return last;
}

AXElement WindowPlugin::childWithSubrole(const AXElement& element, std::string_view subrole) {
    for (const auto& child : axElementArray(ax_, element, "AXChildren"))
        if (axStringAttribute(ax_, child, "AXSubrole") == subrole) return child;
    return nullptr;
}

PluginResult WindowPlugin::pressButton(const AXElement& window,
                                       std::initializer_list<std::string_view> names) {
    // The first name may be the window's own button attribute or a child's
    // subrole; later names (the full-screen button) only a child's.
    AXElement button;
    bool first = true;
    for (const std::string_view name : names) {
        if (first) button = axElementAttribute(ax_, window, name);
        if (!button) button = childWithSubrole(window, name);
        if (button) break;
        first = false;
    }
    if (!button) return PluginResult::failure(noButton);
    if (ax_.performAction(button, "AXPress") != AXStatus::success)
        return PluginResult::failure(buttonFailed);
    return PluginResult::success();
}

PluginResult WindowPlugin::setMinimized(const AXElement& window, bool minimized) {
    if (ax_.setAttribute(window, "AXMinimized", minimized) == AXStatus::success)
        return PluginResult::success();
    if (!minimized) return PluginResult::failure(restoreFailed);
    return pressButton(window, {"AXMinimizeButton"});
}

PluginResult WindowPlugin::cycle(bool forward) {
    const auto front = frontApplication();
    if (!loop_.callOnMain([&] { return workspace_.cycleWindows(front ? front->pid : 0, forward); }))
        return PluginResult::failure(switchFailed);
    return PluginResult::success();
}

}  // namespace qivra::plugins
