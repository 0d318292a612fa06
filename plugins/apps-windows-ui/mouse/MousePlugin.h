#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "models/AnyCodable.h"
#include "models/commands/ActionPlugin.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/screen/Screen.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// "MouseShortcut": clicks, moves, drags and scrolls, as a list of movements
// measured in a coordinate system (1 screen, 2 front window, 3 focused
// window) from one of four corners. The static readers are what the command
// runs with; the editor reads through them too, so a shown command is the
// command that runs.
//
// Threads: execute() runs on a worker. Finding the target window reads the
// front-application record on the main thread and the accessibility seam on
// the worker; the pointer is driven and every pause sleeps on the worker, so a long drag or pause
// never holds the main thread, and a stop of the run cuts the pauses short.
class MousePlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "MouseShortcut";
    // Pauses, in seconds: after a movement when none is stored, the most a
    // movement may ask for, between the clicks of a double click, after the
    // first event of a drag and between its steps.
    static constexpr double defaultPause = 0.05;
    static constexpr double longestPause = 5;
    static constexpr double doubleClickGap = 0.05;
    static constexpr double dragSettle = 0.05;
    static constexpr double dragStepPause = 0.02;
    // A drag moves this many pixels per step along its longer axis.
    static constexpr double dragStepLength = 32;
    // Lines a scroll turns when none is given.
    static constexpr std::int32_t defaultWheel = 3;

    static constexpr const char* noMovement =
        "Add at least one mouse movement (Click, Move, Drag, \u2026).";
    static constexpr const char* permissionNeed =
        "Accessibility permission is required for Window and Focus mouse actions.";
    static constexpr const char* noFrontWindow =
        "No front window. Click a window in another app, then click Test again.";
    static constexpr const char* noFocusedWindow =
        "No focused window. Click a window in another app, then click Test again.";
    static constexpr const char* clickFailed = "Could not send the mouse click.";
    static constexpr const char* moveFailed = "Could not move the mouse.";
    static constexpr const char* dragFailed = "Could not drag the mouse.";
    static constexpr const char* scrollFailed = "Could not scroll.";
    static constexpr const char* noSavedPosition =
        "No saved mouse position. Add \u201cSave Current Position\u201d first.";

    // One movement as stored.
    struct Movement {
        std::int64_t type = 0;  // current type code, 0...14
        double x = 0;
        double y = 0;
        std::int64_t corner = 0;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
        // "Wheel", else "wheel": a scroll amount that takes precedence over x.
        std::optional<std::int64_t> wheel;
        double pause = defaultPause;
    };

    // One movement as the command carries it out.
    struct Step {
        std::int64_t type = 0;
        double x = 0;
        double y = 0;
        std::int64_t origin = 0;
        // Lines to scroll: "Wheel", else "wheel", else x, made positive and
        // held to 32 bits; 0 stands for defaultWheel.
        std::int32_t wheel = defaultWheel;
        double pauseAfter = defaultPause;
        // The pointer goes to (x, y) first: types 0, 1, 2, 5 and 6.
        bool hasLocation = false;

        bool operator==(const Step&) const = default;
    };

    MousePlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                platform::Workspace& workspace, FrontApplicationRecord& record,
                platform::PointerSynth& pointer, const platform::Screen* screen);

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap& data) const override;

    // --- readers (editor-facing) ---
    // 1, 2 or 3, from "subAction", "coordSystem", "Action" and, beside a
    // movement list, "actionType"; 1 when none names one.
    static std::int64_t resolvedCoordSystem(const AnyCodableMap& data);
    // The corner number of a name ("TL", "TOPRIGHT", "BOTTOM/LEFT", ...,
    // letter case ignored), else `fallback`.
    static std::int64_t originID(const std::string& name, std::int64_t fallback);
    // An older movement type code as the current one.
    static std::int64_t editorType(std::int64_t olderType);
    // True when a movement dictionary is in the older form ("Type" or "XValue").
    static bool isOlderMovement(const AnyCodableMap& movement);
    // One stored movement, or nothing when it is no dictionary or gives no type.
    static std::optional<Movement> movement(const AnyCodable& value);
    // The stored list: "movements", else (missing, no array or empty)
    // "Movements", else "Movement".
    static const AnyCodable::Array* storedMovements(const AnyCodableMap& data);
    // The movements the command carries out, in order.
    static std::vector<Step> parsedSteps(const AnyCodableMap& data);
    // Whether the command is one older single action ("actionType" 0-5
    // without a coordinate-system key).
    static bool hasLegacyAction(const AnyCodableMap& data);
    // A point measured from the primary display's bottom-left corner (y
    // up) as a screen point (top-left origin, y down).
    static platform::ScreenPoint quartzPoint(platform::ScreenPoint cocoa,
                                             const platform::Screen* screen);
    // The offsets to store for a point the user picked at `quartz`, measured
    // inward from the corner `origin` names: of `window` for coordinate
    // systems 2 and 3 when there is one, else of the primary display.
    static platform::ScreenPoint pickedLocation(platform::ScreenPoint quartz,
                                                std::int64_t coordSystem, const std::string& origin,
                                                const std::optional<AXFrame>& window,
                                                const platform::Screen* screen);
    // The frame of the front application's window that coordinate system 2
    // (main, else focused window) or 3 (focused, else main) measures from,
    // else its first window. Worker.
    std::optional<AXFrame> targetWindowFrame(std::int64_t coordSystem);

private:
    PluginResult perform(const Step& step, std::int64_t coordSystem, const std::stop_token& stop);
    PluginResult performLegacyAction(const AnyCodableMap& data, std::int64_t coordSystem,
                                     const std::stop_token& stop);
    std::optional<platform::ScreenPoint> location(const Step& step, std::int64_t coordSystem);
    PluginResult moveTo(const Step& step, std::int64_t coordSystem);
    PluginResult click(platform::MouseButton button, int clickCount);
    PluginResult buttonEvent(platform::PointerEvent::Kind kind, platform::MouseButton button);
    PluginResult smoothDrag(platform::ScreenPoint target, const std::stop_token& stop);
    PluginResult scroll(std::int32_t lines);
    platform::ScreenPoint pointerLocation() const;
    static PluginResult summaryResult(PluginResult result, std::size_t count,
                                      std::int64_t coordSystem);
    bool pause(double seconds, const std::stop_token& stop);

    platform::EventLoop& loop_;
    platform::Accessibility& ax_;
    platform::Workspace& workspace_;
    FrontApplicationRecord& record_;
    platform::PointerSynth& pointer_;
    const platform::Screen* screen_;
    // The pointer position saved by "Save Current Position", for every
    // later mouse command; in memory only.
    std::mutex savedMutex_;
    std::optional<platform::ScreenPoint> savedPosition_;
};

}  // namespace qivra::plugins
