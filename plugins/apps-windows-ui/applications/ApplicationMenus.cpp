// The pop-up menus of running and recent applications.
#include <filesystem>
#include <map>

#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"
#include "plugins/apps-windows-ui/applications/RunningApplications.h"

namespace qivra::plugins {

PluginResult ApplicationPlugin::showRunningApplicationsMenu(std::int64_t order, bool hideOthers) {
    const auto running = sortedApplications(
        loop_.callOnMain([this] { return regularRunningApplications(workspace_); }), order);
    return loop_.callOnMain(
        [&] { return popUpApplicationsMenu(running, std::nullopt, hideOthers); });
}

PluginResult ApplicationPlugin::showRecentApplicationsMenu(std::int64_t order, bool hideOthers) {
    std::vector<App> running;
    std::vector<std::string> notRunning;
    loop_.callOnMain([&] {
        std::map<std::string, App> byID;
        for (const auto& application : regularRunningApplications(workspace_))
            if (application.bundleIdentifier)
                byID.emplace(*application.bundleIdentifier, application);
        for (const auto& id : tracker_.bundleIDs()) {
            if (const auto found = byID.find(id); found != byID.end())
                running.push_back(found->second);
            else
                notRunning.push_back(id);
        }
        if (order == 1) {
            running = sortedApplications(std::move(running), 1);
            notRunning = sortedByDisplayName(std::move(notRunning), workspace_);
        }
    });
    return loop_.callOnMain([&] { return popUpApplicationsMenu(running, notRunning, hideOthers); });
}

PluginResult ApplicationPlugin::popUpApplicationsMenu(
    const std::vector<App>& running, const std::optional<std::vector<std::string>>& notRunning,
    bool hideOthers) {
    if (!menus_)
        return PluginResult::failure("Application menus can only be shown on a desktop session.");
    const auto front = workspace_.frontmostApplication();
    const std::optional<std::string> frontID = front ? front->bundleIdentifier : std::nullopt;
    std::vector<platform::PopupMenuItem> items;
    const auto choose = [this, hideOthers](const std::optional<std::string>& id) {
        return [this, hideOthers, id] {
            if (id && !id->empty()) chooseApplication(*id, hideOthers);
        };
    };
    for (const auto& application : running) {
        platform::PopupMenuItem item;
        item.title = application.localizedName.value_or(
            application.bundlePath ? std::filesystem::path(*application.bundlePath).stem().string()
                                   : "Unknown");
        if (application.bundlePath)
            item.icon = workspace_.iconName(*application.bundlePath).value_or("");
        item.checked = application.bundleIdentifier == frontID;
        item.action = choose(application.bundleIdentifier);
        items.push_back(std::move(item));
    }
    for (const auto& id : notRunning.value_or(std::vector<std::string>{})) {
        const auto path = workspace_.applicationPath(id);
        if (!path) continue;
        platform::PopupMenuItem item;
        item.title = installedDisplayName(workspace_, id).value_or(id);
        item.icon = workspace_.iconName(*path).value_or("");
        item.action = choose(id);
        items.push_back(std::move(item));
    }
    if (items.empty()) {
        platform::PopupMenuItem empty;
        empty.title = notRunning ? "No recent applications" : "No running applications";
        empty.enabled = false;
        items.push_back(std::move(empty));
    }
    menus_->show(items);
    return PluginResult::success();
}

void ApplicationPlugin::chooseApplication(const std::string& bundleID, bool hideOthers) {
    if (const auto running = runningApplication(workspace_, bundleID)) {
        activateApplication(*running, hideOthers);
        return;
    }
    const auto path = workspace_.applicationPath(bundleID);
    if (!path) return;
    record_.setCurrentFrontBundleID(bundleID);
    workspace_.openApplication(*path);
    if (!hideOthers) return;
    loop_.postAfter(platform::seconds(menuHideDelay), [this] {
        const auto front = frontUserApp();
        for (const auto& application : otherApplicationsByLaunchDate(workspace_))
            if (!front || application.pid != front->pid) setApplicationVisible(application, false);
    });
}

}  // namespace qivra::plugins
