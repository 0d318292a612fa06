#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>

#include "platform/workspace/Workspace.h"

namespace qivra::platform {

// A scriptable session: tests launch, quit and bring applications forward,
// or load a whole desktop from a JSON fixture. Every action the product asks
// of it is recorded ("activate 101", "hide 102", "requestQuit 103",
// "forceQuit 103", "open /path"). Observers hear of activations, launches and
// ends on the thread that caused them (the plugins make changes on the main
// thread) once its lock is released.
class SimWorkspace final : public Workspace {
public:
    // How an application answers quit requests: it quits; it asks to save
    // (ignores polite requests, ends when forced); it ignores both.
    enum class QuitBehaviour { Quits, AsksToSave, Ignores };

    explicit SimWorkspace(std::optional<std::string> ownBundleIdentifier = "qivra-pro")
        : own_(std::move(ownBundleIdentifier)) {}

    // The desktop of a fixture:
    //   {"own": "qivra-pro", "front": 101,
    //    "apps": [{"pid": 101, "id": "org.example.Alpha", "name": "Alpha",
    //              "path": "/usr/share/applications/org.example.Alpha.desktop",
    //              "launched": 10, "policy": "regular"|"accessory"|"prohibited",
    //              "hidden": false, "installed": true,
    //              "quit": "quits"|"asks to save"|"ignores"}],
    //    "installed": [{"id": …, "name": …, "path": …, "quit": …}]}
    // "launched" is seconds after the reference date. A listed application is
    // installed too unless "installed" is false; opening an installed bundle
    // starts it as a new pid, launched after all others.
    // Throws std::invalid_argument on a fixture it cannot read.
    static std::unique_ptr<SimWorkspace> fromFixture(const nlohmann::json& fixture);

    SeamStatus status() const override { return {true, true, {}}; }
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<std::string> ownBundleIdentifier() const override { return own_; }
    // Brings a running application to the front at once (showing it).
    bool activate(std::int32_t pid) override;
    // Records the address; refuses nothing.
    bool openURL(const std::string& url) override;
    // Links out: http, https and mailto have a handler unless a test says
    // otherwise (setURLHandler).
    bool hasURLHandler(const std::string& scheme) const override;
    // An installed bundle by path, by "<folder><name>.app", by display name,
    // or by bundle identifier (a text with a dot).
    std::optional<std::string> resolveApplication(const std::string& text) const override;
    void setURLHandler(const std::string& scheme, bool handled);
    std::optional<RunningApplication> application(std::int32_t pid) const override;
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
    // The icon names given by setIconName; none for other paths.
    std::optional<std::string> iconName(const std::string& path) const override;
    void setIconName(const std::string& path, std::string name);
    // The three folders of the other platform's convention, kept for tests
    // that name applications by file name.
    std::vector<std::string> standardApplicationFolders() const override;
    std::string bundleSuffix() const override { return ".app"; }
    ApplicationObserverToken addApplicationObserver(ApplicationObserver observer) override;
    void removeApplicationObserver(ApplicationObserverToken token) override;
    // The launched applications by name, and the processes started.
    std::vector<RunningProcess> userProcesses() const override;
    // Windows placed by addWindow, front to back; every change is recorded
    // ("moveResize 7 10,20 300x200", "minimize 7", "close 7", "zoom 7").
    std::vector<WorkspaceWindow> windows(std::int32_t pid) const override;
    // A window placed by addWindow; activating one records "activateWindow 7"
    // and makes it the only active window, its application the front one.
    std::optional<WorkspaceWindow> managedWindow(std::uint64_t window) const override;
    bool activateWindow(std::uint64_t window) override;
    bool moveResizeWindow(std::uint64_t window, std::optional<ScreenPoint> origin,
                          std::optional<ScreenSize> size) override;
    bool setWindowMinimized(std::uint64_t window, bool minimized) override;
    bool closeWindow(std::uint64_t window) override;
    bool toggleWindowZoomed(std::uint64_t window) override;
    // Records the key events another desktop's window-switching key makes:
    // "activateAll <pid>" (when one is given), then "key down 50 0x100000"
    // and "key up 50 0x100000" (0x120000, Shift added, going back); the
    // windows stay as they are.
    bool cycleWindows(std::int32_t pid, bool forward) override;

    // Test drivers. `launch` appends, telling observers of the launch (or
    // replaces the entry with the same pid, telling nothing); `quit` removes
    // it; `markTerminated` keeps it listed as ended.
    void launch(RunningApplication application, QuitBehaviour quitBehaviour = QuitBehaviour::Quits);
    void quit(std::int32_t pid);
    void markTerminated(std::int32_t pid);
    // A process without an application (an engine); `quit` ends it too.
    void startProcess(RunningProcess process);
    // The frontmost application by pid; 0 leaves none in front. Observers
    // hear of it as an activation.
    void bringToFront(std::int32_t pid);
    // A window manager that keeps the front where it is: activations are
    // recorded and asked for, and nothing comes to the front.
    void refuseActivations(bool refuse);
    // Makes an application installed, so it can be opened by its path.
    void install(RunningApplication bundle, QuitBehaviour quitBehaviour = QuitBehaviour::Quits);
    // A window of an application, behind the ones already added; closing
    // removes it.
    void addWindow(WorkspaceWindow window);
    // Every address handed to openURL, in order (refused ones too).
    std::vector<std::string> openedURLs() const;
    // From now on openURL answers false for the addresses `refuse` accepts.
    void refuseURLs(std::function<bool(const std::string&)> refuse);
    // Every action asked of the workspace, in order.
    std::vector<std::string> calls() const;

private:
    struct Installed {
        RunningApplication bundle;
        QuitBehaviour quitBehaviour = QuitBehaviour::Quits;
    };
    struct Entry {
        RunningApplication application;
        QuitBehaviour quitBehaviour = QuitBehaviour::Quits;
        bool hidden = false;
        bool minimized = false;
        bool asked = false;  // a forced quit was asked for once
    };

    // The installed (else running) application whose bundle is at `path`.
    std::optional<RunningApplication> bundleAt(const std::string& path) const;
    std::vector<RunningApplication> snapshot() const;  // with mutex_ held
    Entry* find(std::int32_t pid);                     // with mutex_ held
    void record(std::string call);                     // with mutex_ held
    void notify(ApplicationEvent::Kind kind, const RunningApplication& application);
    void end(std::int32_t pid);

    const std::optional<std::string> own_;
    mutable std::mutex mutex_;
    std::vector<Entry> applications_;
    std::vector<Installed> installed_;
    std::int32_t frontPid_ = 0;
    bool refusesActivation_ = false;
    std::int32_t nextPid_ = 1000;
    std::vector<std::string> openedURLs_;
    std::function<bool(const std::string&)> refuseURL_;
    std::vector<std::string> calls_;
    std::map<ApplicationObserverToken, ApplicationObserver> observers_;
    ApplicationObserverToken nextToken_ = 1;
    std::vector<RunningProcess> processes_;
    std::vector<WorkspaceWindow> windows_;
    std::map<std::string, bool> urlHandlers_{{"http", true}, {"https", true}, {"mailto", true}};
    std::map<std::string, std::string> iconNames_;
};

}  // namespace qivra::platform
