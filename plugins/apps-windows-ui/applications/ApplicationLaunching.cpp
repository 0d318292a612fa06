// Launching, quitting and relaunching applications. Everything is polled:
// each look is made on the main thread, the waits sleep the worker.
#include <filesystem>

#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"
#include "plugins/apps-windows-ui/applications/RunningApplications.h"

namespace qivra::plugins {

namespace {

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return std::filesystem::path(trimmed).filename().string();
}

struct ReportLine {
    std::string lead;
    std::vector<std::string> names;
    std::string tail;
};

// The lines whose list of names is not empty, joined with line feeds.
std::string report(const std::vector<ReportLine>& lines) {
    std::string text;
    for (const auto& line : lines)
        if (!line.names.empty())
            text += (text.empty() ? "" : "\n") + line.lead + joinedNameList(line.names) + line.tail;
    return text;
}

}  // namespace

bool ApplicationPlugin::pollUntil(double timeout, const std::function<bool()>& done) {
    const auto deadline = loop_.now() + platform::seconds(timeout);
    while (loop_.now() < deadline) {
        if (loop_.callOnMain(done)) return true;
        if (!pause(pollInterval)) return false;
    }
    return false;
}

bool ApplicationPlugin::pause(double seconds) {
    return loop_.sleepFor(platform::seconds(seconds));
}

bool ApplicationPlugin::isRunning(std::int32_t pid) {
    return loop_.callOnMain([&] { return isProcessRunning(workspace_, pid); });
}

std::string ApplicationPlugin::didNotQuitText(const std::string& name) {
    return name + " did not quit (it may be asking to save documents). " +
           "Turn on Force to quit without asking.";
}

PluginResult ApplicationPlugin::launchApplication(const std::string& path) {
    const std::string expanded = platform::expandingTilde(path, platform::AppPaths::homeFolder());
    // Only a full or "~" path names a file: a bare name never runs whatever
    // file of that name sits in the working folder.
    if (expanded.starts_with('/') && fileExists(expanded)) return launchApplicationBundle(expanded);
    std::string name = lastComponent(expanded);
    const std::string suffix = workspace_.bundleSuffix();
    for (auto at = name.find(suffix); !suffix.empty() && at != std::string::npos;
         at = name.find(suffix))
        name.erase(at, suffix.size());
    if (const auto running = findRunningApplication(name, expanded))
        return loop_.callOnMain([&] { return activateApplication(*running, false); });
    const std::string component = lastComponent(expanded);
    for (const auto& folder : workspace_.standardApplicationFolders())
        if (!component.empty() && fileExists(folder + component))
            return launchApplicationBundle(folder + component);
    return PluginResult::failure("The application \"" + path + "\" can't be found.");
}

PluginResult ApplicationPlugin::launchApplicationBundle(const std::string& path) {
    const bool started = loop_.callOnMain([&] {
        return activateRunningInstance(path) || workspace_.openApplication(path).has_value();
    });
    if (!started) return PluginResult::failure("Could not launch " + lastComponent(path));
    pause(launchPause);
    return PluginResult::success();
}

bool ApplicationPlugin::activateRunningInstance(const std::string& path) {
    const std::string standardized = platform::standardizedPath(path);
    std::optional<App> running;
    if (const auto id = workspace_.bundleIdentifier(standardized))
        running = runningApplication(workspace_, *id);
    if (!running)
        for (const auto& application : workspace_.runningApplications())
            if (application.bundlePath &&
                platform::standardizedPath(*application.bundlePath) == standardized) {
                running = application;
                break;
            }
    return running && activateApplication(*running, false).isSuccess();
}

std::optional<platform::RunningApplication> ApplicationPlugin::waitForLaunchedApplication(
    const std::string& path, double timeout) {
    const std::string expanded = platform::expandingTilde(path, platform::AppPaths::homeFolder());
    const std::string standardized = platform::standardizedPath(expanded);
    const auto id = loop_.callOnMain([&] { return workspace_.bundleIdentifier(standardized); });
    const std::string name = normalizedAppName(expanded);
    const auto deadline = loop_.now() + platform::seconds(timeout);
    for (;;) {
        auto found = loop_.callOnMain([&]() -> std::optional<App> {
            for (const auto& application : regularRunningApplications(workspace_)) {
                if (application.terminated) continue;
                if ((id && application.bundleIdentifier == id) ||
                    (application.bundlePath &&
                     platform::standardizedPath(*application.bundlePath) == standardized) ||
                    applicationMatches(application, name))
                    return application;
            }
            return std::nullopt;
        });
        if (found) return found;
        if (!pause(pollInterval) || loop_.now() >= deadline) return std::nullopt;
    }
}

PluginResult ApplicationPlugin::quitApplication(const App& application, bool force, bool wait,
                                                double timeout) {
    if (isOwnApplication(application, workspace_)) return PluginResult::success();
    const std::int32_t pid = application.pid;
    const std::string name = application.localizedName.value_or("the application");
    const bool asked = loop_.callOnMain([&] {
        const App current = workspace_.application(pid).value_or(application);
        if (current.terminated) return true;
        return force ? workspace_.forceQuit(pid) : workspace_.requestQuit(pid);
    });
    if (!asked) {
        const bool ended = loop_.callOnMain([&] {
            const auto current = workspace_.application(pid);
            return current && current->terminated;
        });
        if (!ended) return PluginResult::failure("Could not quit " + name);
    }
    if (wait) waitForApplicationQuit(pid, application.bundlePath, timeout);
    return PluginResult::success();
}

void ApplicationPlugin::sendQuitRequest(std::int32_t pid, bool force) {
    const auto current = workspace_.application(pid);
    if (!current || current->terminated) return;
    if (force)
        workspace_.forceQuit(pid);
    else
        workspace_.requestQuit(pid);
}

void ApplicationPlugin::waitForApplicationQuit(std::int32_t pid,
                                               const std::optional<std::string>& bundlePath,
                                               double timeout) {
    pollUntil(timeout, [&] {
        return !isProcessRunning(workspace_, pid) &&
               !(bundlePath && isApplicationRunning(workspace_, *bundlePath));
    });
}

void ApplicationPlugin::waitForProcessExit(std::int32_t pid, double timeout) {
    pollUntil(timeout, [&] { return !isProcessRunning(workspace_, pid); });
}

PluginResult ApplicationPlugin::quitAndReport(const App& application, bool force) {
    const std::string name = displayName(application);
    PluginResult result = quitApplication(application, force, true, quitWait);
    if (!result.isSuccess()) return result;
    if (isRunning(application.pid)) return PluginResult::failure(didNotQuitText(name));
    return PluginResult::successWithOutput("Quit " + name + ".");
}

PluginResult ApplicationPlugin::quitBackgroundApplications(bool force) {
    const auto list = loop_.callOnMain([this] { return backgroundApplications(frontUserApp()); });
    if (list.empty()) return PluginResult::successWithOutput("No background applications to quit.");
    std::vector<std::string> quit, stillRunning;
    for (const auto& application : list) {
        const std::string name = displayName(application);
        const PluginResult result = quitApplication(application, force, true, quitWait);
        (result.isSuccess() && !isRunning(application.pid) ? quit : stillRunning).push_back(name);
    }
    return PluginResult::successWithOutput(
        report({{"Quit ", quit, "."},
                {"Still running: ", stillRunning, " (may be asking to save documents)."}}));
}

bool ApplicationPlugin::openApplication(const std::string& bundlePath) {
    loop_.callOnMain([&] { workspace_.openApplication(bundlePath); });
    return fileExists(bundlePath);
}

void ApplicationPlugin::waitForNewInstance(const std::string& bundlePath, std::int32_t oldPid,
                                           double timeout) {
    pollUntil(timeout, [&] {
        for (const auto& application : regularRunningApplications(workspace_))
            if (!application.terminated && application.pid != oldPid && application.bundlePath &&
                platform::standardizedPath(*application.bundlePath) == bundlePath)
                return true;
        return false;
    });
}

PluginResult ApplicationPlugin::relaunchApplication(const std::optional<App>& application,
                                                    bool force) {
    if (!application) return PluginResult::failure("No application to relaunch");
    if (isOwnApplication(*application, workspace_)) return PluginResult::success();
    if (!application->bundlePath)
        return PluginResult::failure("Cannot relaunch " +
                                     application->localizedName.value_or("the application") +
                                     " \u2014 no bundle URL");
    const std::string bundle = platform::standardizedPath(*application->bundlePath);
    const std::int32_t pid = application->pid;
    const std::string name =
        application->localizedName.value_or(std::filesystem::path(bundle).stem().string());
    loop_.callOnMain([&] { sendQuitRequest(pid, force); });
    waitForProcessExit(pid, force ? relaunchForcedWait : relaunchPoliteWait);
    if (isRunning(pid)) {
        // Without Force an application still asking to save is left alone:
        // ending it would lose the user's unsaved work.
        if (!force) return PluginResult::failure(didNotQuitText(displayName(*application)));
        loop_.callOnMain([&] { workspace_.forceQuit(pid); });
        waitForProcessExit(pid, afterKillWait);
    }
    if (isRunning(pid))
        return PluginResult::failure("Could not quit " + name + " in order to relaunch it");
    pause(relaunchPause);
    bool opened = false;
    for (int attempt = 0; attempt < relaunchAttempts; ++attempt) {
        opened = openApplication(bundle);
        waitForNewInstance(bundle, pid, newInstanceWait);
        const bool back = loop_.callOnMain([&] {
            return isApplicationRunning(workspace_, bundle) && !isProcessRunning(workspace_, pid);
        });
        if (back) return PluginResult::success();
        pause(betweenAttemptsPause);
    }
    if (loop_.callOnMain([&] { return isApplicationRunning(workspace_, bundle); }))
        return PluginResult::success();
    return PluginResult::failure(opened ? name + " quit but did not come back"
                                        : "Could not relaunch " + name);
}

PluginResult ApplicationPlugin::relaunchBackgroundApplications(bool force) {
    const auto list = loop_.callOnMain([this] { return backgroundApplications(frontUserApp()); });
    if (list.empty())
        return PluginResult::successWithOutput("No background applications to relaunch.");
    std::vector<std::string> relaunched, failed;
    for (const auto& application : list) {
        const std::string name = displayName(application);
        (relaunchApplication(application, force).isSuccess() ? relaunched : failed).push_back(name);
    }
    return PluginResult::successWithOutput(
        report({{"Relaunched ", relaunched, "."}, {"Could not relaunch ", failed, "."}}));
}

}  // namespace qivra::plugins
