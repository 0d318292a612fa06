// Which application a command acts on; activating, showing and hiding.
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"
#include "plugins/apps-windows-ui/applications/RunningApplications.h"

namespace qivra::plugins {

std::optional<platform::RunningApplication> ApplicationPlugin::frontUserApp() {
    return frontUserApplication(workspace_, record_);
}

PluginResult ApplicationPlugin::activateApplication(const App& application, bool hideOthers) {
    record_.noteFrontApplication(application, workspace_);
    workspace_.unhide(application.pid);
    bool failed = !workspace_.activate(application.pid);
    if (failed && application.bundlePath)
        failed = !workspace_.openApplication(*application.bundlePath).has_value();
    if (hideOthers)
        for (const auto& other : otherApplicationsByLaunchDate(workspace_))
            if (other.pid != application.pid) setApplicationVisible(other, false);
    const auto now = workspace_.application(application.pid);
    if (!failed || (now && now->active)) return PluginResult::success();
    return PluginResult::failure("Could not switch to " +
                                 application.localizedName.value_or("the application"));
}

bool ApplicationPlugin::setApplicationVisible(const App& application, bool visible) {
    if (isOwnApplication(application, workspace_)) return true;
    const App current = workspace_.application(application.pid).value_or(application);
    if (current.terminated) return false;
    // Linux has no process-wide hide: a program is hidden when each of its
    // windows is, which the workspace does and reports.
    if (visible) {
        const bool shown = workspace_.unhide(current.pid);
        const auto after = workspace_.application(current.pid);
        return shown || !(after && after->hidden);
    }
    const bool hid = workspace_.hide(current.pid);
    const auto after = workspace_.application(current.pid);
    const bool done = hid || (after && after->hidden);
    if (done)
        if (auto ref = userProcessRef(current, workspace_)) record_.setLastHiddenApplication(*ref);
    return done;
}

void ApplicationPlugin::hideOtherApplications(const std::optional<App>& keeping) {
    const auto kept = keeping ? keeping : frontUserApp();
    for (const auto& application : otherApplicationsByLaunchDate(workspace_))
        if (!kept || application.pid != kept->pid) setApplicationVisible(application, false);
}

void ApplicationPlugin::showOtherApplications(bool includingFront) {
    const auto front = frontUserApp();
    for (const auto& application : otherApplicationsByLaunchDate(workspace_))
        if (includingFront || !front || application.pid != front->pid)
            setApplicationVisible(application, true);
}

std::vector<std::string> ApplicationPlugin::hiddenApplicationNames(bool includingFront) {
    const auto front = frontUserApp();
    std::vector<std::string> names;
    for (const auto& application : otherApplicationsByLaunchDate(workspace_))
        if (application.hidden && (includingFront || !front || application.pid != front->pid))
            names.push_back(displayName(application));
    return names;
}

std::vector<platform::RunningApplication> ApplicationPlugin::backgroundApplications(
    const std::optional<App>& excluding) {
    auto applications = otherApplicationsByLaunchDate(workspace_);
    if (excluding)
        std::erase_if(applications, [&](const App& a) { return a.pid == excluding->pid; });
    return applications;
}

std::optional<platform::RunningApplication> ApplicationPlugin::findRunningApplication(
    std::string_view name, const std::optional<std::string>& path) {
    std::vector<std::string> queries;
    for (const std::string& query :
         {platform::trimmedBlanks(name), platform::trimmedBlanks(path.value_or(""))})
        if (!query.empty()) queries.push_back(query);
    if (queries.empty()) return std::nullopt;
    return loop_.callOnMain([&]() -> std::optional<App> {
        for (const auto& application : regularRunningApplications(workspace_))
            for (const auto& query : queries)
                if (applicationMatches(application, query)) return application;
        return std::nullopt;
    });
}

std::variant<platform::RunningApplication, std::string> ApplicationPlugin::resolveTargetApplication(
    const std::optional<std::string>& name, const std::optional<std::string>& path) {
    const std::string label = targetApplicationName(name.value_or(""), path);
    if (label.empty() && platform::trimmedBlanks(path.value_or("")).empty())
        return std::string("Choose an application with Browse Apps.");
    if (auto found = findRunningApplication(name.value_or(""), path)) return *found;
    return "The application \"" + label + "\" isn't running.";
}

PluginResult ApplicationPlugin::showApplication(const App& application) {
    return loop_.callOnMain([&] {
        setApplicationVisible(application, true);
        workspace_.unminimizeWindows(application.pid);
        return activateApplication(application, false);
    });
}

PluginResult ApplicationPlugin::hideApplication(const App& application) {
    if (setApplicationVisible(application, false)) return PluginResult::success();
    return PluginResult::failure("Could not hide " + displayName(application));
}

PluginResult ApplicationPlugin::showFrontApplication() {
    if (const auto front = frontUserApp(); front && front->hidden) return showApplication(*front);
    if (const auto last = record_.lastHiddenApplication())
        if (const auto hidden = runningApplication(workspace_, *last); hidden && hidden->hidden)
            return showApplication(*hidden);
    if (const auto front = frontUserApp()) return showApplication(*front);
    return PluginResult::failure("No front application to show");
}

PluginResult ApplicationPlugin::showBackgroundApplications(bool all) {
    const auto names = loop_.callOnMain([&] { return hiddenApplicationNames(all); });
    loop_.callOnMain([&] { showOtherApplications(all); });
    pause(pollInterval);
    loop_.callOnMain([&] { showOtherApplications(all); });
    if (!names.empty())
        return PluginResult::successWithOutput("Showed " + joinedNameList(names) + ".");
    return PluginResult::successWithOutput(all ? "No hidden applications to show."
                                               : "No hidden background applications to show.");
}

PluginResult ApplicationPlugin::hideFrontApplication() {
    const auto front = frontUserApp();
    if (!front) return PluginResult::failure("No front application to hide");
    const std::string name = displayName(*front);
    if (setApplicationVisible(*front, false))
        return PluginResult::successWithOutput("Hid " + name + ".");
    return PluginResult::failure("Could not hide " + name);
}

PluginResult ApplicationPlugin::hideBackgroundApplications() {
    const auto front = frontUserApp();
    std::vector<std::string> names;
    for (const auto& application : otherApplicationsByLaunchDate(workspace_)) {
        if (front && application.pid == front->pid)
            setApplicationVisible(application, true);
        else if (setApplicationVisible(application, false))
            names.push_back(displayName(application));
    }
    if (names.empty())
        return PluginResult::successWithOutput("No background applications to hide.");
    return PluginResult::successWithOutput("Hid " + joinedNameList(names) + ".");
}

}  // namespace qivra::plugins
