#pragma once

#include <memory>
#include <mutex>

#include "platform/Environment.h"
#include "platform/workspace/Workspace.h"

namespace qivra::platform {

class DesktopEntryCatalog;

// The running applications of an X11 session, as the window manager lists
// them (EWMH: _NET_CLIENT_LIST, _NET_ACTIVE_WINDOW, _NET_WM_PID), each
// matched to its desktop entry. A program no entry describes is known by its
// window's class (else its executable's name) and its executable's path. A
// program with a task-bar window is a regular application; one whose windows
// all skip the task bar is an accessory. Processes without windows are not
// listed. Make it on the main thread: the desktop entries are read again when
// their folders change, as its Qt loop reports.
class LinuxWorkspace final : public Workspace {
public:
    explicit LinuxWorkspace(std::optional<std::string> ownDesktopId = "qivra-pro",
                            Environment environment = processEnvironment());
    ~LinuxWorkspace() override;

    SeamStatus status() const override;
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<std::string> ownBundleIdentifier() const override { return own_; }
    // Asks the window manager to activate the first listed window of `pid`.
    bool activate(std::int32_t pid) override;
    // Starts xdg-open with the address as its one argument (never through a
    // shell); an address that xdg-open would take for an option is refused.
    bool openURL(const std::string& url) override;
    // The processes in /proc owned by this user, by their comm names.
    std::vector<RunningProcess> userProcesses() const override;

private:
    struct Connection;

    const std::optional<std::string> own_;
    const Environment environment_;
    const std::unique_ptr<DesktopEntryCatalog> entries_;
    mutable std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace qivra::platform
