#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "models/commands/ActionPlugin.h"
#include "models/windows/WindowTilingLayouts.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/screen/Screen.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// "WindowShortcut": zooms, minimizes, restores and closes the front window
// or every window of the front application; moves, resizes, centres and
// tiles the front window; switches to the next or previous window; scrolls
// the front window by steps or to an end. Windows are reached through the
// accessibility seam, window switching through the workspace, wheel scrolls
// through the pointer synthesizer.
//
// Threads: execute() runs on a worker, and so does the command body, which
// waits on the accessibility seam; the front-application record, the
// screens and window switching are asked on the main thread, a hop each.
class WindowPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "WindowShortcut";
    // The smallest size a resize gives a window.
    static constexpr double smallestSide = 50;
    // Presses of a scroll bar's arrow or page area one command makes at most.
    static constexpr std::int64_t maxPresses = 1000;
    // Lines one page stands for when scrolling by wheel.
    static constexpr std::int64_t linesPerPage = 20;
    // Lines a wheel scroll to an end turns.
    static constexpr std::int32_t linesToEnd = 1000;
    static constexpr std::int64_t tileCode = 25;

    static constexpr const char* unknownCommand =
        "Unknown window action. Choose one from the menu.";
    static constexpr const char* noTilePosition =
        "Choose a tile position, for example left or right.";
    static constexpr const char* permissionNeed =
        "Accessibility permission is required for window actions.";
    static constexpr const char* noFrontWindow =
        "No front window to act on. Click a window in another app, then click Test again.";
    static constexpr const char* noWindows = "No windows in the front app.";
    static constexpr const char* noButton = "This window does not have that button.";
    static constexpr const char* buttonFailed = "Could not press the window button.";
    static constexpr const char* restoreFailed = "Could not restore the window.";
    static constexpr const char* positionUnreadable = "Could not read the window position.";
    static constexpr const char* sizeUnreadable = "Could not read the window size.";
    static constexpr const char* positionUnusable = "Could not set the window position.";
    static constexpr const char* moveFailed = "Could not move the window.";
    static constexpr const char* sizeUnusable = "Could not set the window size.";
    static constexpr const char* resizeFailed = "Could not resize the window.";
    static constexpr const char* placeFailed = "Could not place the window.";
    static constexpr const char* switchFailed = "Could not switch windows.";
    static constexpr const char* scrollFailed = "Could not scroll this window.";

    WindowPlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                 platform::Workspace& workspace, FrontApplicationRecord& record,
                 platform::PointerSynth& pointer, const platform::Screen* screen);

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return true; }

    // --- vocabulary (editor-facing) ---
    // The command code: a name under "subAction" (exact), else "actionType",
    // else "Action" (any integer), else 25 when "tile" (else "position")
    // names a tile position, else 0.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    // The tile position "tile" names, else (when "tile" holds no text)
    // "position".
    static std::optional<WindowTilePosition> tilePosition(const AnyCodableMap& data);
    // What the command did, without the application ("Zoomed the front window").
    static std::string_view successText(std::int64_t code);
    // A number: an integer or a double as it is, a boolean as 1 or 0, else
    // whatever the integer reading gives; the first key holding one.
    static std::optional<double> numberValue(const AnyCodableMap& data,
                                             std::initializer_list<std::string_view> keys);

private:
    struct Target {
        platform::AXElement application;
        platform::AXElement window;
    };

    PluginResult body(std::int64_t code, const AnyCodableMap& data);
    PluginResult perform(std::int64_t code, const Target& target, const AnyCodableMap& data);
    PluginResult everyWindow(std::int64_t code, const Target& target);
    PluginResult cycle(bool forward);
    PluginResult tile(const AnyCodableMap& data);
    PluginResult pressButton(const platform::AXElement& window,
                             std::initializer_list<std::string_view> names);
    PluginResult setMinimized(const platform::AXElement& window, bool minimized);
    PluginResult setPosition(const platform::AXElement& window, double x, double y);
    PluginResult setSize(const platform::AXElement& window, double width, double height);
    PluginResult moveAbsolute(const platform::AXElement& window, const AnyCodableMap& data);
    PluginResult moveRelative(const platform::AXElement& window, const AnyCodableMap& data);
    PluginResult resize(std::int64_t code, const platform::AXElement& window,
                        const AnyCodableMap& data);
    PluginResult resizeAnchored(const platform::AXElement& window, std::int64_t corner,
                                double width, double height);
    PluginResult center(const platform::AXElement& window, const AnyCodableMap& data);
    PluginResult scrollBySteps(std::int64_t code, const platform::AXElement& window,
                               const AnyCodableMap& data);
    PluginResult scrollToEnd(std::int64_t code, const platform::AXElement& window);
    PluginResult scrollWheel(bool vertical, std::int64_t amount);
    platform::AXElement scrollBar(const platform::AXElement& window, bool vertical);
    platform::AXElement childWithSubrole(const platform::AXElement& element,
                                         std::string_view subrole);
    // The front user application, from the main thread's record.
    std::optional<platform::RunningApplication> frontApplication();
    std::optional<Target> frontWindow();
    // The usable area, in accessibility coordinates, of the display that
    // shows most of `frame` (for a move), or of the main display: the one
    // showing most of the front window, else the primary one.
    Rect visibleArea(const std::optional<AXFrame>& frame);
    std::optional<std::string> refusal();

    platform::EventLoop& loop_;
    platform::Accessibility& ax_;
    platform::Workspace& workspace_;
    FrontApplicationRecord& record_;
    platform::PointerSynth& pointer_;
    const platform::Screen* screen_;
};

}  // namespace qivra::plugins
