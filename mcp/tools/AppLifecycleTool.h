#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "mcp/ToolResults.h"
#include "platform/process/ProcessInfo.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Sleeper.h"
#include "platform/workspace/ApplicationLauncher.h"
#include "platform/workspace/Workspace.h"

namespace qivra::mcp {

// launch_app, kill_app and list_app_instances. Applications start through
// the launcher as programs of their own (they outlive the server and are
// none of its children); kill_app never signals pid 0 or 1, the server or
// its parent, and a pid given directly must be a running application or one
// launched here, held by a pidfd so a reused number is never hit. Tool
// threads, concurrently: the launched list is guarded.
class AppLifecycleTool {
public:
    struct Setup {
        platform::Workspace& workspace;
        platform::ApplicationLauncher& launcher;
        platform::Sleeper& sleeper;
        // Where the launcher's start runs while the call waits for it.
        platform::BackgroundQueue& background;
        // For a path beginning with "~".
        std::filesystem::path home;
    };

    explicit AppLifecycleTool(Setup setup) : setup_(std::move(setup)) {}

    ToolResult launchApp(const ToolArguments& arguments);
    ToolResult killApp(const ToolArguments& arguments);
    ToolResult listAppInstances(const ToolArguments& arguments);

private:
    // Whether `pid` was launched here and still runs, or is a running
    // application of the workspace.
    bool isSignalTargetAllowed(std::int32_t pid);
    // Sends `signal` to `pid`, through its pidfd when it was launched here;
    // 0 or the errno of the failure.
    int sendSignal(std::int32_t pid, int signal);
    ToolResult signalInstances(const std::vector<platform::RunningApplication>& instances,
                               int signal, const std::string& signalName);
    void remember(std::int32_t pid);
    // The handle of `pid` when it was launched here and has not ended;
    // ended ones are let go on the way.
    std::shared_ptr<const platform::ProcessHandle> launchedHandle(std::int32_t pid);

    Setup setup_;
    std::mutex launchedLock_;
    // One handle per launched application that has not ended yet; shared
    // so a signal goes out after the lock is let go.
    std::vector<std::shared_ptr<const platform::ProcessHandle>> launched_;
};

}  // namespace qivra::mcp
