#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/Environment.h"
#include "platform/time/MonotonicClock.h"
#include "platform/workspace/Workspace.h"

namespace qivra::platform {

struct ClientWindow;
class DesktopEntryCatalog;
class X11ApplicationWatch;

// The running applications of an X11 session, as the window manager lists
// them (EWMH: _NET_CLIENT_LIST, _NET_ACTIVE_WINDOW, _NET_WM_PID), each
// matched to its desktop entry. A program no entry describes is known by its
// window's class (else its executable's name) and its executable's path.
// Only windows whose _NET_WM_PID is a process of this user are listed; the
// front window without one is still the front application, with pid 0:
// known by its WM_CLASS (an entry's StartupWMClass or id, else the class
// itself), else an unknown application with no identifier at all. A
// program with a task-bar window is a regular application; one whose windows
// all skip the task bar is an accessory. Processes without windows are not
// listed. Make it on the main thread: the desktop entries are read again when
// their folders change, as its Qt loop reports, and the application
// observers hear the window manager's changes on that loop too.
//
// Hiding iconifies every window of a program and showing maps them again;
// a polite quit asks the window manager to close each of its windows
// (_NET_CLOSE_WINDOW), a forced one sends SIGTERM, then SIGKILL when forced
// again. Applications are opened by their desktop entry (its Exec line split
// into arguments, never through a shell) or, for a program file, run as it
// is; each starts in a process group of its own with nothing of ours open.
class LinuxWorkspace final : public Workspace {
public:
    // `clock` ages a prepared front-window question (prepareOwnWindowInFront).
    explicit LinuxWorkspace(std::optional<std::string> ownDesktopId = "qivra-pro",
                            Environment environment = processEnvironment(),
                            const MonotonicClock& clock = steadyClock());
    ~LinuxWorkspace() override;

    SeamStatus status() const override;
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    // By the front window's process alone when it names one; from the
    // question prepareOwnWindowInFront sent, when it is at most
    // `preparedQuestionLife` old.
    std::optional<bool> ownWindowInFront() const override;
    // Sends the front-window question without waiting for its answer, so
    // that its round trip overlaps the caller's other work; nothing while
    // another thread uses the connection or it is broken.
    void prepareOwnWindowInFront() const override;
    static constexpr Duration preparedQuestionLife = std::chrono::milliseconds(50);
    std::optional<std::string> ownBundleIdentifier() const override { return own_; }
    // Asks the window manager to activate the first listed window of `pid`.
    bool activate(std::int32_t pid) override;
    // Starts xdg-open with the address as its one argument (never through a
    // shell); an address that xdg-open would take for an option is refused.
    // A "file://" address opens in the default application of the file's
    // type by the mimeapps.list files (false when none is set), its path
    // handed over as an argument; an address into it ("#section") goes
    // whole, as a browser takes it.
    bool openURL(const std::string& url) override;
    // Links out: the default of the desktop's mime associations
    // (UrlHandlers.h); applications by entry file, "<name>.desktop" in the
    // application folders, Name=, or desktop-file id.
    bool hasURLHandler(const std::string& scheme) const override;
    std::optional<std::string> resolveApplication(const std::string& text) const override;
    std::optional<RunningApplication> application(std::int32_t pid) const override;
    std::optional<RunningApplication> windowApplication(std::uint64_t window) const override;
    bool hide(std::int32_t pid) override;
    bool unhide(std::int32_t pid) override;
    void unminimizeWindows(std::int32_t pid) override;
    bool requestQuit(std::int32_t pid) override;
    bool forceQuit(std::int32_t pid) override;
    std::optional<std::int32_t> openApplication(const std::string& path,
                                                const std::vector<std::string>& targets) override;
    std::optional<std::string> applicationPath(const std::string& bundleIdentifier) const override;
    std::optional<std::string> displayName(const std::string& path) const override;
    std::optional<std::string> bundleIdentifier(const std::string& path) const override;
    std::optional<std::string> iconName(const std::string& path) const override;
    // The XDG application folders.
    std::vector<std::string> standardApplicationFolders() const override;
    std::string bundleSuffix() const override { return ".desktop"; }
    ApplicationObserverToken addApplicationObserver(ApplicationObserver observer) override;
    void removeApplicationObserver(ApplicationObserverToken token) override;
    // The processes in /proc owned by this user, by their comm names.
    std::vector<RunningProcess> userProcesses() const override;

    // Windows are the window manager's client windows
    // (_NET_CLIENT_LIST_STACKING); the outer frame is the client's geometry
    // widened by _NET_FRAME_EXTENTS. Moves and resizes go through
    // _NET_MOVERESIZE_WINDOW (north-west gravity, so the origin is the outer
    // frame's), minimizing iconifies and restoring maps the window again,
    // closing sends _NET_CLOSE_WINDOW, zooming toggles
    // _NET_WM_STATE_MAXIMIZED_VERT and _HORZ. Cycling activates the
    // application's bottom-most window going forward; going back it
    // activates the one below the top and sends the top one to the bottom.
    // Activating sends _NET_ACTIVE_WINDOW and reads it back. Each waits for
    // the window manager to apply it, up to `appliedWait`.
    std::vector<WorkspaceWindow> windows(std::int32_t pid) const override;
    std::optional<WorkspaceWindow> managedWindow(std::uint64_t window) const override;
    bool activateWindow(std::uint64_t window) override;
    bool moveResizeWindow(std::uint64_t window, std::optional<ScreenPoint> origin,
                          std::optional<ScreenSize> size) override;
    bool setWindowMinimized(std::uint64_t window, bool minimized) override;
    bool closeWindow(std::uint64_t window) override;
    bool toggleWindowZoomed(std::uint64_t window) override;
    bool cycleWindows(std::int32_t pid, bool forward) override;

    // How long a window manager may take to apply a request to a window: a
    // wait for it ends as soon as it has, so only a request it refused (or
    // applied otherwise) costs all of this.
    static constexpr Duration appliedWait = seconds(5);

    // The X connection and its EWMH reads (LinuxWorkspaceConnection.h).
    struct Connection;

private:
    // Runs `send` on `window` when it is one of the window manager's client
    // windows, then flushes; false when it is none or there is no display.
    bool toClientWindow(std::uint64_t window, const std::function<void(unsigned long)>& send);
    // One client window as listed, with the mutex held; nothing when its
    // geometry cannot be read.
    std::optional<WorkspaceWindow> clientWindow(unsigned long window, unsigned long active) const;
    // Checks `applied` (with the mutex held) now and after each change the
    // window manager makes to the screen's windows, until it holds: false
    // once `window` is destroyed, or when nothing it did within
    // `appliedWait` made `applied` hold.
    bool untilApplied(std::uint64_t window, const std::function<bool()>& applied) const;
    // Sends `message` about each window of `pid`; false when it has none.
    bool toEachWindow(std::int32_t pid, const std::function<void(unsigned long window)>& send);
    void tell(ApplicationEvent::Kind kind, std::int32_t pid);
    // Tells of `window` coming to the front, as frontmostApplication names it.
    void tellActivation(unsigned long window);
    void tellObservers(const ApplicationEvent& event);
    std::optional<RunningApplication> applicationOfWindow(unsigned long window,
                                                          std::vector<unsigned long> windows) const;
    std::vector<RunningApplication> applicationsOf(const std::vector<unsigned long>& windows,
                                                   const std::vector<ClientWindow>& clients,
                                                   unsigned long active, std::int32_t pid) const;

    const std::optional<std::string> own_;
    const Environment environment_;
    const std::unique_ptr<DesktopEntryCatalog> entries_;
    const MonotonicClock& clock_;
    mutable std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
    struct PreparedQuestion;
    // The front-window question sent ahead, if any; with the mutex held.
    mutable std::unique_ptr<PreparedQuestion> prepared_;
    std::set<std::int32_t> askedToEnd_;  // pids sent SIGTERM by a forced quit
    // Observers and what they last heard of each pid (so an ended program
    // can still be named); main thread.
    std::map<ApplicationObserverToken, ApplicationObserver> observers_;
    ApplicationObserverToken nextToken_ = 1;
    std::map<std::int32_t, RunningApplication> known_;
    std::unique_ptr<X11ApplicationWatch> watch_;
};

}  // namespace qivra::platform
