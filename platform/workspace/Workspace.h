#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

// How an application takes part in the desktop: regular applications have a
// window-list or task-bar presence, accessory ones (tray utilities) do not,
// prohibited ones are background processes.
enum class ActivationPolicy { Regular, Accessory, Prohibited };

// One running application as the workspace reports it. On Linux the bundle
// identifier is the desktop-file id ("org.gnome.gedit") and the bundle path
// the desktop entry file (".../applications/org.gnome.gedit.desktop"); a
// program no entry describes has its window's class (else its executable's
// name) as identifier and its executable ("/usr/bin/xterm") as path.
struct RunningApplication {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundlePath;
    std::int32_t pid = 0;
    ActivationPolicy activationPolicy = ActivationPolicy::Regular;
    bool terminated = false;

    bool operator==(const RunningApplication&) const = default;
};

// One process of the user, by the name the kernel keeps for it
// (/proc/<pid>/comm on Linux, at most 15 bytes).
struct RunningProcess {
    std::int32_t pid = 0;
    std::string name;

    bool operator==(const RunningProcess&) const = default;
};

// The running applications of the user's session. Queries may be made from
// any thread and always ask afresh.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual SeamStatus status() const = 0;
    // Every running application, in the workspace's order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // This product's own bundle identifier, nullopt when it has none.
    virtual std::optional<std::string> ownBundleIdentifier() const = 0;
    // Asks for the application with `pid` to come to the front; false when
    // no such application runs. It may take a moment to arrive there.
    virtual bool activate(std::int32_t pid) = 0;
    // Hands `url` to the user's default application for it (a web address
    // to the browser); false when it could not even be handed over. Whether
    // an application then opens it is not reported.
    virtual bool openURL(const std::string& url) = 0;
    // Every process of this user, windowless ones included.
    virtual std::vector<RunningProcess> userProcesses() const = 0;
};

}  // namespace qivra::platform
