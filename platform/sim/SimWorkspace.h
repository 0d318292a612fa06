#pragma once

#include <mutex>

#include "platform/workspace/Workspace.h"

namespace qivra::platform {

// A scriptable session: tests launch, quit and bring applications forward.
class SimWorkspace final : public Workspace {
public:
    explicit SimWorkspace(std::optional<std::string> ownBundleIdentifier = "qivra-pro")
        : own_(std::move(ownBundleIdentifier)) {}

    SeamStatus status() const override { return {true, true, {}}; }
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<std::string> ownBundleIdentifier() const override { return own_; }
    // Brings a running application to the front at once.
    bool activate(std::int32_t pid) override;
    // Records the address; refuses nothing.
    bool openURL(const std::string& url) override;
    // The launched applications by name, and the processes started.
    std::vector<RunningProcess> userProcesses() const override;

    // Test drivers. `launch` appends (or replaces the entry with the same
    // pid); `quit` removes it; `markTerminated` keeps it listed as ended.
    void launch(RunningApplication application);
    void quit(std::int32_t pid);
    void markTerminated(std::int32_t pid);
    // A process without an application (an engine); `quit` ends it too.
    void startProcess(RunningProcess process);
    // The frontmost application by pid; 0 leaves none in front.
    void bringToFront(std::int32_t pid);
    // Every address handed to openURL, in order.
    std::vector<std::string> openedURLs() const;

private:
    const std::optional<std::string> own_;
    mutable std::mutex mutex_;
    std::vector<RunningApplication> applications_;
    std::int32_t frontPid_ = 0;
    std::vector<std::string> openedURLs_;
    std::vector<RunningProcess> processes_;
};

}  // namespace qivra::platform
