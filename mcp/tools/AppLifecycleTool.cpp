#include "mcp/tools/AppLifecycleTool.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>
#include <stop_token>

#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/DecimalText.h"

namespace qivra::mcp {

namespace {

using platform::ActivationPolicy;
using platform::RunningApplication;

// Why `pid` may never be signalled, or nothing.
std::optional<std::string> refusalReason(std::int64_t pid) {
    if (pid <= 1) return "pid <= 1 is never a valid target";
    if (pid == ::getpid()) return "that is the MCP server itself";
    if (pid == ::getppid()) return "that is the MCP server's parent (the MCP client)";
    return std::nullopt;
}

std::string stateWord(platform::ProcessState state) {
    switch (state) {
        case platform::ProcessState::running:
            return "running";
        case platform::ProcessState::sleeping:
            return "sleeping";
        case platform::ProcessState::stopped:
            return "stopped";
        case platform::ProcessState::traced:
            return "traced";
        case platform::ProcessState::zombie:
            return "zombie";
        case platform::ProcessState::unknown:
            break;
    }
    return "unknown";
}

// What a launch hands back from the thread that ran the workspace's open.
struct LaunchBox {
    std::mutex mutex;
    bool answered = false;
    std::optional<std::int32_t> pid;
    std::stop_source done;
};

}  // namespace

void AppLifecycleTool::remember(std::int32_t pid) {
    auto handle = platform::ProcessHandle::open(pid);
    if (!handle) return;  // already gone: nothing to signal later
    std::lock_guard lock(launchedLock_);
    launched_.push_back(std::make_shared<const platform::ProcessHandle>(std::move(*handle)));
}

std::shared_ptr<const platform::ProcessHandle> AppLifecycleTool::launchedHandle(std::int32_t pid) {
    std::lock_guard lock(launchedLock_);
    std::erase_if(launched_, [](const auto& handle) { return handle->hasExited(); });
    for (const auto& handle : launched_)
        if (handle->pid() == pid) return handle;
    return nullptr;
}

bool AppLifecycleTool::isSignalTargetAllowed(std::int32_t pid) {
    return launchedHandle(pid) != nullptr || setup_.workspace.application(pid).has_value();
}

int AppLifecycleTool::sendSignal(std::int32_t pid, int signal) {
    if (const auto handle = launchedHandle(pid)) return handle->signal(signal);
    return ::kill(pid, signal) == 0 ? 0 : errno;
}

ToolResult AppLifecycleTool::launchApp(const ToolArguments& arguments) {
    const bool wait = boolArgument("wait", arguments).value_or(true);
    const double timeout =
        std::clamp(doubleArgument("timeout_s", arguments).value_or(15), 1.0, 120.0);
    std::string path;
    if (const auto given = stringArgument("path", arguments)) {
        path = platform::expandingTilde(*given, setup_.home);
    } else {
        const auto bundleId = stringArgument("bundle_id", arguments);
        if (!bundleId) return toolErrorResult("Required: path or bundle_id", "INVALID_ARGS");
        const auto found = setup_.workspace.applicationPath(*bundleId);
        if (!found)
            return toolErrorResult("No app found for bundle_id '" + *bundleId + "'",
                                   "APP_NOT_FOUND");
        path = *found;
    }
    platform::ApplicationLaunch launch;
    launch.activate = boolArgument("activate", arguments).value_or(true);
    if (auto args = stringArrayArgument("args", arguments)) launch.arguments = std::move(*args);

    // The start runs elsewhere, so one that hangs costs this call no more
    // than its time-out; an answer after that is dropped.
    const auto box = std::make_shared<LaunchBox>();
    setup_.background.async([box, path, launch, &launcher = setup_.launcher] {
        auto pid = launcher.launch(path, launch);
        std::lock_guard lock(box->mutex);
        box->answered = true;
        box->pid = pid;
        box->done.request_stop();
    });
    setup_.sleeper.sleepFor(platform::seconds(timeout), box->done.get_token());
    std::optional<std::int32_t> pid;
    {
        std::lock_guard lock(box->mutex);
        if (!box->answered)
            return toolErrorResult(
                "Launch timed out after " + platform::shortestDecimalText(timeout) + "s",
                "TIMEOUT");
        pid = box->pid;
    }
    if (!pid)
        return toolErrorResult(
            "Launch failed: the application at '" + path + "' could not be started", "TOOL_FAILED");
    if (wait) {
        for (double waited = 0; waited < timeout; waited += 0.2) {
            const auto running = setup_.workspace.application(*pid);
            if (running && !running->terminated) break;
            setup_.sleeper.sleepFor(platform::seconds(0.2));
        }
    }
    remember(*pid);
    const auto running = setup_.workspace.application(*pid);
    const auto name = running && running->localizedName ? running->localizedName
                                                        : setup_.workspace.displayName(path);
    const auto bundleId = running && running->bundleIdentifier
                              ? running->bundleIdentifier
                              : setup_.workspace.bundleIdentifier(path);
    return toolJsonResult({{"name", name.value_or(std::filesystem::path(path).filename().string())},
                           {"pid", *pid},
                           {"bundle_id", bundleId.value_or("")},
                           {"path", path}});
}

ToolResult AppLifecycleTool::killApp(const ToolArguments& arguments) {
    const std::string signalName =
        platform::uppercased(stringArgument("signal", arguments).value_or("TERM"));
    const int signal = signalName == "KILL" ? SIGKILL : SIGTERM;
    if (const auto pid = intArgument("pid", arguments)) {
        const std::string refusing = "Refusing to signal pid " + std::to_string(*pid) + ": ";
        if (const auto reason = refusalReason(*pid))
            return toolErrorResult(refusing + *reason, "TARGET_NOT_ALLOWED");
        if (*pid > std::numeric_limits<std::int32_t>::max() ||
            !isSignalTargetAllowed(static_cast<std::int32_t>(*pid)))
            return toolErrorResult(refusing +
                                       "not a running GUI application and not launched by this "
                                       "server's launch_app",
                                   "TARGET_NOT_ALLOWED");
        if (const int error = sendSignal(static_cast<std::int32_t>(*pid), signal))
            return toolErrorResult(
                "kill(" + std::to_string(*pid) + ") failed: " + std::strerror(error),
                "TOOL_FAILED");
        return toolTextResult("Sent " + signalName + " to pid " + std::to_string(*pid));
    }
    const auto running = setup_.workspace.runningApplications();
    std::vector<RunningApplication> instances;
    if (const auto bundleId = stringArgument("bundle_id", arguments)) {
        for (const auto& application : running)
            if (application.bundleIdentifier == *bundleId) instances.push_back(application);
        if (instances.empty())
            return toolErrorResult("No running instance of '" + *bundleId + "'", "APP_NOT_FOUND");
        return signalInstances(instances, signal, signalName);
    }
    if (const auto name = stringArgument("name", arguments)) {
        for (const auto& application : running)
            if (application.localizedName &&
                platform::equalsIgnoringCase(*application.localizedName, *name))
                instances.push_back(application);
        if (instances.empty())
            return toolErrorResult("No running app named '" + *name + "'", "APP_NOT_FOUND");
        return signalInstances(instances, signal, signalName);
    }
    return toolErrorResult("Required: pid, bundle_id, or name", "INVALID_ARGS");
}

ToolResult AppLifecycleTool::signalInstances(const std::vector<RunningApplication>& instances,
                                             int signal, const std::string& signalName) {
    auto killed = nlohmann::json::array();
    auto skipped = nlohmann::json::array();
    for (const auto& application : instances) {
        if (const auto reason = refusalReason(application.pid)) {
            skipped.push_back({{"pid", application.pid}, {"reason", *reason}});
            continue;
        }
        if (sendSignal(application.pid, signal) == 0) killed.push_back(application.pid);
    }
    nlohmann::json result = {{"killed_pids", killed}, {"signal", signalName}};
    if (!skipped.empty()) result["skipped"] = skipped;
    return toolJsonResult(result);
}

ToolResult AppLifecycleTool::listAppInstances(const ToolArguments& arguments) {
    const bool includeAccessory = boolArgument("include_accessory", arguments) == true;
    const auto name = stringArgument("name", arguments);
    const auto bundleId = stringArgument("bundle_id", arguments);
    if (!name && !bundleId) return toolErrorResult("Required: name or bundle_id", "INVALID_ARGS");
    const std::string foldedName = name ? platform::foldedCase(*name) : std::string();
    const auto contains = [&](const std::optional<std::string>& text) {
        return text && platform::foldedCase(*text).find(foldedName) != std::string::npos;
    };
    auto rows = nlohmann::json::array();
    for (const auto& application : setup_.workspace.runningApplications()) {
        const auto policy = application.activationPolicy;
        if (policy == ActivationPolicy::Prohibited ||
            (policy == ActivationPolicy::Accessory && !includeAccessory))
            continue;
        const bool kept =
            name ? contains(application.localizedName) || contains(application.bundleIdentifier)
                 : application.bundleIdentifier == *bundleId;
        if (!kept) continue;
        nlohmann::json row = {{"name", application.localizedName.value_or("Unknown")},
                              {"pid", application.pid},
                              {"bundle_id", application.bundleIdentifier.value_or("")},
                              {"is_active", application.active},
                              {"is_hidden", application.hidden},
                              {"terminated", application.terminated}};
        if (includeAccessory)
            row["activationPolicy"] = policy == ActivationPolicy::Regular ? "regular" : "accessory";
        if (const auto state = platform::processState(application.pid))
            row["process_state"] = stateWord(*state);
        rows.push_back(std::move(row));
    }
    const auto count = rows.size();
    return toolJsonResult({{"instances", std::move(rows)}, {"count", count}});
}

}  // namespace qivra::mcp
