#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mcp/ToolResults.h"
#include "models/Geometry.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/screen/Screen.h"
#include "platform/time/Sleeper.h"
#include "platform/windows/WindowServer.h"
#include "platform/workspace/Workspace.h"

namespace qivra::mcp {

// One window's facts from the window server.
struct WindowInfo {
    std::string ownerName;
    std::int32_t pid = 0;
    double x = 0, y = 0, width = 0, height = 0;
    std::string title;
};

// A window server's window as its application's accessibility element.
struct WindowElement {
    platform::AXElement element;
    std::int32_t pid = 0;
};

// get_windows, move_window, focus_window, activate_app, list_apps and
// tile_window, and the window lookups other tools share. Stateless: any
// thread may call, several at once.
class WindowManagerTool {
public:
    static constexpr const char* notMovableText = "Not a movable window.";
    static constexpr const char* notFocusableText = "Not a window that can be focused.";

    struct Setup {
        const platform::WindowServer& windows;
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        // Waits for an activation to arrive.
        platform::Sleeper& sleeper;
        // The displays tile_window divides; none: it has no screen to use.
        const platform::Screen* screen = nullptr;
    };
    explicit WindowManagerTool(Setup setup) : seams_(setup) {}

    // Every window of layer 0, those of an unknown application ("app" "")
    // too.
    ToolResult getWindows(const ToolArguments& arguments);
    // By "window_id" only a top-level window the window manager manages
    // moves (else notMovableText); the answer gives the frame read back.
    ToolResult moveWindow(const ToolArguments& arguments);
    // By "window_id", or by "app_name" and "window_title": that window
    // becomes the active one, as read back from the window manager; by
    // "app_name" alone, the application comes to the front (a bounded
    // wait). Else the call fails naming what is in front; NOT_FOUND when
    // nothing matches.
    ToolResult focusWindow(const ToolArguments& arguments);
    // The application comes to the front (a bounded wait) or the call fails
    // naming what is in front.
    ToolResult activateApp(const ToolArguments& arguments);
    ToolResult listApps(const ToolArguments& arguments);
    // Places a window in a half, a quarter, the centre or the whole of a
    // screen's usable area: size first, then position.
    ToolResult tileWindow(const ToolArguments& arguments);

    // The first on-screen window of layer 0 whose title contains `title`
    // (ignoring case) and, with `appName`, whose owner is that application
    // (ignoring case), as a window row.
    std::optional<nlohmann::json> findVisibleWindow(
        std::string_view title, const std::optional<std::string>& appName) const;
    // Nothing for an id outside 0…4294967295 or a window the server lacks.
    std::optional<WindowInfo> windowInfo(std::int64_t id) const;
    // By title, else by frame (within 2 points, the last such), else the
    // application's only window.
    std::optional<WindowElement> resolveWindowElement(std::int64_t id);
    // By name exactly, then ignoring case, then by a part of the bundle
    // identifier; every running application takes part.
    std::optional<platform::RunningApplication> findRunningApp(std::string_view name) const;
    // The first window whose title contains `title` (ignoring case), or the
    // first window when no title is given.
    platform::AXElement findWindowElement(const platform::AXElement& application,
                                          const std::optional<std::string>& title);

    // The usable area of screen `index` (out of range or none: the main
    // screen, else the first) in the windows' top-left space; nothing
    // without a screen.
    std::optional<Rect> screenVisibleFrame(std::optional<std::int64_t> index) const;
    // Sets the size, then the position (both are always attempted); whether
    // both were set.
    bool setWindowFrame(const platform::AXElement& window, const Rect& frame);

private:
    // How often, and how far apart, the front is read back after an
    // activation: about two seconds in all.
    static constexpr int frontChecks = 40;
    static constexpr platform::Duration frontCheckInterval = std::chrono::milliseconds(50);

    // "in front is 'Xedit', window #7 'notes'", for a failed activation.
    std::string windowInFront() const;
    // Whether `pid` is, or comes within the bounded wait, the front
    // application.
    bool awaitFront(std::int32_t pid) const;
    // The window a call names: by "window_id", else by "app_name" and
    // "window_title"; or the error result. `missingText` answers a call
    // naming neither; `titleInError` adds the title to "No window found".
    struct TargetWindow {
        platform::AXElement element;
        std::string label;
        std::optional<ToolResult> error;
    };
    TargetWindow targetWindow(const ToolArguments& arguments, const std::string& missingText,
                              bool titleInError);
    // Nothing for a top-level window the window manager manages; else the
    // error for a call `moving` it (notMovableText) or focusing it.
    std::optional<ToolResult> unmanagedWindowError(std::int64_t id, bool moving) const;

    Setup seams_;
};

// A window row: "app", "title", "id", "pid", "position", "size".
nlohmann::json windowRow(const platform::ServerWindow& window);

}  // namespace qivra::mcp
