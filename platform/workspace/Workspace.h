#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/pointer/ScreenPoint.h"
#include "platform/screen/Screen.h"
#include "platform/time/Clock.h"

namespace qivra::platform {

// How an application takes part in the desktop: regular applications have a
// window-list or task-bar presence, accessory ones (tray utilities) do not,
// prohibited ones are background processes.
enum class ActivationPolicy { Regular, Accessory, Prohibited };

// One running application as the workspace reports it. On Linux the bundle
// identifier is the desktop-file id ("org.gnome.gedit") and the bundle path
// the desktop entry file (".../applications/org.gnome.gedit.desktop"); a
// program no entry describes has its window's class (else its executable's
// name) as identifier and its executable ("/usr/bin/xterm") as path. The
// front window of no known process is reported with pid 0: by its window
// class alone, else with no identifier (an unknown application of its own).
struct RunningApplication {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundlePath;
    std::int32_t pid = 0;
    ActivationPolicy activationPolicy = ActivationPolicy::Regular;
    bool terminated = false;
    // When the process started; nullopt when the workspace cannot tell.
    std::optional<TimePoint> launchDate = std::nullopt;
    // Whether it owns the active window.
    bool active = false;
    // Whether every one of its windows is hidden (iconified); false for a
    // program without windows.
    bool hidden = false;

    bool operator==(const RunningApplication&) const = default;
};

// What happened to an application, as the application observers hear it.
struct ApplicationEvent {
    enum class Kind { Activated, Launched, Terminated };
    Kind kind = Kind::Activated;
    RunningApplication application;
};

using ApplicationObserver = std::function<void(const ApplicationEvent&)>;
using ApplicationObserverToken = std::uint64_t;

// One process of the user, by the name the kernel keeps for it
// (/proc/<pid>/comm on Linux, at most 15 bytes).
struct RunningProcess {
    std::int32_t pid = 0;
    std::string name;

    bool operator==(const RunningProcess&) const = default;
};

// One top-level window of an application as the window manager keeps it,
// in screen coordinates (top-left origin, y down).
struct WorkspaceWindow {
    std::uint64_t id = 0;
    std::int32_t pid = 0;
    std::string title;
    // The outer frame, the window manager's decorations included.
    ScreenRect frame;
    // The application's own area inside the decorations.
    ScreenRect client;
    bool minimized = false;
    bool zoomed = false;  // maximized both ways
    bool active = false;

    bool operator==(const WorkspaceWindow&) const = default;
};

// The running applications of the user's session. Queries may be made from
// any thread and always ask afresh; the actions (hide, quit, open…) too, but
// the plugins make them on the main thread.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual SeamStatus status() const = 0;
    // Every running application, in the workspace's order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    // The application of the window in front (pid 0 when that window names
    // no process); nullopt only when no window is in front.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // This product's own bundle identifier, nullopt when it has none.
    virtual std::optional<std::string> ownBundleIdentifier() const = 0;
    // Whether the window in front is this product's own (nullopt when no
    // window is in front): what a typing command asks before its first key.
    // A backend that can tell without describing the whole application
    // answers faster than this.
    virtual std::optional<bool> ownWindowInFront() const {
        const auto front = frontmostApplication();
        if (!front) return std::nullopt;
        const auto own = ownBundleIdentifier();
        return own && front->bundleIdentifier == own;
    }
    // Says that ownWindowInFront is about to be asked (a run that types is
    // starting): a backend whose answer takes a round trip may ask now, and
    // answer the coming question from it if it comes within a moment. Any
    // thread; never waits.
    virtual void prepareOwnWindowInFront() const {}
    // Asks for the application with `pid` to come to the front; false when
    // no such application runs. It may take a moment to arrive there.
    virtual bool activate(std::int32_t pid) = 0;
    // Hands `url` to the user's default application for it (a web address
    // to the browser); false when it could not even be handed over. Whether
    // an application then opens it is not reported.
    virtual bool openURL(const std::string& url) = 0;
    // --- links out: an address opened with a chosen application goes to
    // openApplication(path, {url}).
    // Whether some application opens addresses of `scheme` ("mailto").
    virtual bool hasURLHandler(const std::string& scheme) const = 0;
    // The bundle path of the application `text` names: a bundle's path
    // ("~" expanded), a name in the application folders (then a display
    // name), or a bundle identifier; nullopt when none is installed.
    virtual std::optional<std::string> resolveApplication(const std::string& text) const = 0;

    // The application of `pid` whatever its activation policy; nullopt when
    // no such application is listed.
    virtual std::optional<RunningApplication> application(std::int32_t pid) const = 0;
    // Hides (iconifies) every window of `pid`; false when it has none.
    virtual bool hide(std::int32_t pid) = 0;
    // Shows every hidden window of `pid` again; false when it has none.
    virtual bool unhide(std::int32_t pid) = 0;
    // Brings back the minimized windows of `pid`; does nothing when there are none.
    virtual void unminimizeWindows(std::int32_t pid) = 0;
    // Asks `pid` politely to quit (its windows are asked to close, so it may
    // ask to save first); false when the request could not be made.
    virtual bool requestQuit(std::int32_t pid) = 0;
    // Ends `pid` without asking: a first call asks the process to end
    // (SIGTERM), a later one kills it; false when no such process is ours.
    virtual bool forceQuit(std::int32_t pid) = 0;
    // Starts the application whose bundle (desktop entry) is at `path`,
    // handing it `targets` (files or URLs) when given; an instance that runs
    // already is not looked for here. The new process's pid, or nullopt when
    // it could not be started.
    virtual std::optional<std::int32_t> openApplication(
        const std::string& path, const std::vector<std::string>& targets = {}) = 0;
    // The bundle path of the installed application with `bundleIdentifier`.
    virtual std::optional<std::string> applicationPath(
        const std::string& bundleIdentifier) const = 0;
    // The display name and bundle identifier of the bundle at `path`.
    virtual std::optional<std::string> displayName(const std::string& path) const = 0;
    virtual std::optional<std::string> bundleIdentifier(const std::string& path) const = 0;
    // The icon (a theme name or an image file) of the bundle at `path`.
    virtual std::optional<std::string> iconName(const std::string& path) const = 0;
    // The folders searched for an application named only by its file name,
    // each ending in "/", in search order.
    virtual std::vector<std::string> standardApplicationFolders() const = 0;
    // The suffix of an application bundle's file name (".desktop", ".app").
    virtual std::string bundleSuffix() const = 0;

    // Tells `observer` of every activation, launch and end of an application
    // (delivered on the main thread) until the token is removed. Add and
    // remove observers on the main thread.
    virtual ApplicationObserverToken addApplicationObserver(ApplicationObserver observer) = 0;
    virtual void removeApplicationObserver(ApplicationObserverToken token) = 0;
    // Every process of this user, windowless ones included.
    virtual std::vector<RunningProcess> userProcesses() const = 0;

    // --- windows (the plugins ask on the main thread) ---
    // The top-level windows of `pid`, front to back.
    virtual std::vector<WorkspaceWindow> windows(std::int32_t pid) const = 0;
    // The application of the top-level window `window` as the front window's
    // would be named (by its process, else its class alone, else unknown:
    // no name); nullopt when the workspace cannot tell.
    virtual std::optional<RunningApplication> windowApplication(std::uint64_t window) const {
        (void)window;
        return std::nullopt;
    }
    // The top-level window `window` as the window manager manages it;
    // nullopt for any other id (a child window, an override-redirect one, a
    // window that is gone).
    virtual std::optional<WorkspaceWindow> managedWindow(std::uint64_t window) const = 0;
    // Asks the window manager to make exactly `window` the active window and
    // waits until it is (a bounded wait); false when it is no managed
    // window or did not become active.
    virtual bool activateWindow(std::uint64_t window) = 0;
    // Moves the outer frame's top-left corner to `origin` and makes the
    // outer frame `size`, either left as it is when not given; false when the
    // request could not be made. A size is not asked for when the window
    // forbids it. Both are waited for (a bounded wait): false when they
    // were not applied.
    virtual bool moveResizeWindow(std::uint64_t window, std::optional<ScreenPoint> origin,
                                  std::optional<ScreenSize> size) = 0;
    virtual bool setWindowMinimized(std::uint64_t window, bool minimized) = 0;
    // Asks the window to close (its application may ask to save first).
    virtual bool closeWindow(std::uint64_t window) = 0;
    // Maximizes the window both ways, or restores it when it is maximized.
    virtual bool toggleWindowZoomed(std::uint64_t window) = 0;
    // Brings the next (else previous) window of `pid` to the front, as the
    // desktop's own window-switching key would; `pid` 0 when no application
    // is in front. False when the request could not be made.
    virtual bool cycleWindows(std::int32_t pid, bool forward) = 0;
};

}  // namespace qivra::platform
