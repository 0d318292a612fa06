#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/workspace/Workspace.h"

namespace qivra {

// The engine's source of application events: it listens to the workspace's
// application observer, remembers the front application, and hands
// activations, launches and terminations to its three callbacks. Start,
// stop and the callbacks run on the main thread; the queries may be made
// from any thread and read the workspace afresh.
class ProcessMonitor {
public:
    struct AppInfo {
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> localizedName;
        std::optional<std::filesystem::path> bundleURL;
        std::int32_t processIdentifier = 0;

        bool operator==(const AppInfo&) const = default;
        static AppInfo of(const platform::RunningApplication& application);
    };

    explicit ProcessMonitor(platform::Workspace& workspace) : workspace_(workspace) {}
    ~ProcessMonitor() { stop(); }
    ProcessMonitor(const ProcessMonitor&) = delete;
    ProcessMonitor& operator=(const ProcessMonitor&) = delete;

    // Starts listening and records the front application (no callback).
    void start();
    void stop();
    bool isRunning() const { return observer_.has_value(); }
    const std::optional<AppInfo>& frontApp() const { return frontApp_; }

    // The running regular applications, in the workspace's order.
    std::vector<AppInfo> runningApps() const;
    // Whether an application of any policy runs from the bundle at `path`
    // (AppIdentity.sameApp).
    bool isAppRunning(const std::string& path) const;
    // The same question against one listing of the workspace, so that many
    // questions cost one listing.
    static bool isAppRunning(const std::string& path,
                             const std::vector<platform::RunningApplication>& running);
    // Every running application, of any policy: the listing for the above.
    std::vector<platform::RunningApplication> listing() const;

    std::function<void(const std::optional<AppInfo>& previous, const AppInfo& current)>
        onFrontAppChanged;
    std::function<void(const AppInfo&)> onAppLaunched;
    std::function<void(const AppInfo&)> onAppTerminated;

private:
    void handle(const platform::ApplicationEvent& event);

    platform::Workspace& workspace_;
    std::optional<platform::ApplicationObserverToken> observer_;
    std::optional<AppInfo> frontApp_;
};

}  // namespace qivra
