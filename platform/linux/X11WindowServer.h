#pragma once

#include <memory>
#include <mutex>

#include "platform/Environment.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/windows/WindowServer.h"

namespace qivra::platform {

// The window list of an X11 desktop, read with the workspace's EWMH reader:
// the window manager's clients from the top of its stacking order. Owners
// are the workspace's names for the windows' processes, so window and
// application lists agree. Layers follow the window types and states:
// dock 20; notification, tool tip, splash 25; dialog or modal 8; kept above,
// utility or toolbar 3; others 0; desktop backgrounds are left out.
class X11WindowServer final : public WindowServer {
public:
    X11WindowServer(Environment environment, const Workspace& workspace);
    ~X11WindowServer() override;

    SeamStatus status() const override;
    std::optional<std::vector<ServerWindow>> onScreenWindows() const override;
    std::optional<ServerWindow> window(std::uint64_t id) const override;

private:
    // With mutex_ held; nullopt for a desktop background or a window gone.
    std::optional<ServerWindow> read(unsigned long window, bool& shown) const;
    void nameOwners(std::vector<ServerWindow>& windows) const;

    const Environment environment_;
    const Workspace& workspace_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<LinuxWorkspace::Connection> connection_;
};

}  // namespace qivra::platform
