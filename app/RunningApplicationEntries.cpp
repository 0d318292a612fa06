#include "app/RunningApplicationEntries.h"

#include "plugins/apps-windows-ui/applications/RunningApplications.h"

namespace qivra::app {

std::vector<platform::MenuEntry> runningApplicationEntries(platform::Workspace& workspace) {
    std::vector<platform::MenuEntry> entries;
    const auto applications =
        plugins::sortedApplications(plugins::otherApplicationsByLaunchDate(workspace), 1);
    for (const auto& application : applications) {
        platform::MenuEntry entry;
        entry.kind = platform::MenuEntry::Kind::action;
        entry.title = plugins::displayName(application);
        entry.checked = application.active;
        if (application.bundlePath)
            entry.icon = workspace.iconName(*application.bundlePath).value_or("");
        entry.action = [&workspace, pid = application.pid] {
            workspace.unhide(pid);
            workspace.activate(pid);
        };
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) entries.push_back(platform::MenuEntry::label("No running applications"));
    return entries;
}

}  // namespace qivra::app
