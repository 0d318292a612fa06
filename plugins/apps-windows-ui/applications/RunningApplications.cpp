#include "plugins/apps-windows-ui/applications/RunningApplications.h"

#include <algorithm>
#include <filesystem>

#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra::plugins {

namespace {

std::string fileNameWithoutExtension(std::string_view path) {
    std::string trimmed(path);
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return std::filesystem::path(trimmed).stem().string();
}

}  // namespace

std::vector<platform::RunningApplication> regularRunningApplications(
    const platform::Workspace& workspace) {
    auto applications = workspace.runningApplications();
    std::erase_if(applications, [](const platform::RunningApplication& application) {
        return application.activationPolicy != platform::ActivationPolicy::Regular;
    });
    return applications;
}

bool isOwnApplication(const platform::RunningApplication& application,
                      const platform::Workspace& workspace) {
    return application.bundleIdentifier == workspace.ownBundleIdentifier();
}

std::string normalizedAppName(std::string_view query) {
    std::string trimmed = platform::trimmedBlanks(query);
    if (trimmed.empty()) return trimmed;
    if (trimmed.find('/') != std::string::npos || platform::foldedCase(trimmed).ends_with(".app"))
        return fileNameWithoutExtension(trimmed);
    return trimmed;
}

bool applicationMatches(const platform::RunningApplication& application, std::string_view query) {
    const std::string name = normalizedAppName(query);
    if (application.localizedName && platform::equalsIgnoringCase(*application.localizedName, name))
        return true;
    if (application.bundlePath) {
        const std::string& path = *application.bundlePath;
        if (path == query) return true;
        const auto home = platform::AppPaths::homeFolder();
        if (platform::standardizedPath(path) == platform::expandingTilde(query, home)) return true;
        if (platform::equalsIgnoringCase(fileNameWithoutExtension(path), name)) return true;
    }
    return application.bundleIdentifier &&
           platform::equalsIgnoringCase(*application.bundleIdentifier, query);
}

namespace {

bool sameBundle(const std::optional<std::string>& path, const std::string& other) {
    return path && platform::standardizedPath(*path) == platform::standardizedPath(other);
}

}  // namespace

std::optional<platform::RunningApplication> runningApplication(const platform::Workspace& workspace,
                                                               std::string_view bundleID) {
    for (auto& application : regularRunningApplications(workspace))
        if (application.bundleIdentifier == bundleID) return application;
    return std::nullopt;
}

std::optional<platform::RunningApplication> runningApplication(const platform::Workspace& workspace,
                                                               const ProcessRef& ref) {
    if (ref.pid > 0)
        if (auto application = workspace.application(ref.pid);
            application && !application->terminated && !isOwnApplication(*application, workspace))
            return application;
    if (ref.bundleID)
        if (auto application = runningApplication(workspace, *ref.bundleID);
            application && !application->terminated)
            return application;
    if (ref.bundleURL)
        for (auto& application : regularRunningApplications(workspace))
            if (!application.terminated && sameBundle(application.bundlePath, *ref.bundleURL))
                return application;
    return std::nullopt;
}

std::vector<platform::RunningApplication> otherApplicationsByLaunchDate(
    const platform::Workspace& workspace) {
    auto applications = regularRunningApplications(workspace);
    std::erase_if(applications, [&](const platform::RunningApplication& application) {
        return isOwnApplication(application, workspace);
    });
    std::stable_sort(applications.begin(), applications.end(), [](const auto& a, const auto& b) {
        return a.launchDate.value_or(platform::TimePoint::min()) <
               b.launchDate.value_or(platform::TimePoint::min());
    });
    return applications;
}

std::vector<platform::RunningApplication> sortedApplications(
    std::vector<platform::RunningApplication> applications, std::int64_t order) {
    if (order == 1)
        std::stable_sort(applications.begin(), applications.end(),
                         [](const auto& a, const auto& b) {
                             return platform::foldedCase(a.localizedName.value_or("")) <
                                    platform::foldedCase(b.localizedName.value_or(""));
                         });
    else
        std::stable_sort(applications.begin(), applications.end(),
                         [](const auto& a, const auto& b) {
                             return a.launchDate.value_or(platform::TimePoint::min()) >
                                    b.launchDate.value_or(platform::TimePoint::min());
                         });
    return applications;
}

std::optional<std::string> installedDisplayName(const platform::Workspace& workspace,
                                                const std::string& bundleID) {
    const auto path = workspace.applicationPath(bundleID);
    if (!path) return std::nullopt;
    std::string name = workspace.displayName(*path).value_or(fileNameWithoutExtension(*path));
    const std::string suffix = workspace.bundleSuffix();
    for (auto at = name.find(suffix); !suffix.empty() && at != std::string::npos;
         at = name.find(suffix))
        name.erase(at, suffix.size());
    return name;
}

std::vector<std::string> sortedByDisplayName(std::vector<std::string> bundleIDs,
                                             const platform::Workspace& workspace) {
    // Keys are looked up once each: the workspace answers the same within one sort.
    std::vector<std::pair<std::string, std::string>> keyed;
    for (auto& id : bundleIDs)
        keyed.emplace_back(platform::foldedCase(installedDisplayName(workspace, id).value_or(id)),
                           std::move(id));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    for (auto& [key, id] : keyed)
        sorted.push_back(std::move(id));
    return sorted;
}

std::string targetApplicationName(std::string_view appName,
                                  const std::optional<std::string>& path) {
    if (!platform::trimmedBlanks(appName).empty()) return normalizedAppName(appName);
    if (path && !path->empty()) return normalizedAppName(*path);
    return "";
}

std::string displayName(const platform::RunningApplication& application) {
    if (application.localizedName) return *application.localizedName;
    if (application.bundlePath) return fileNameWithoutExtension(*application.bundlePath);
    return "the application";
}

std::string joinedNameList(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string text = names.front();
    for (std::size_t i = 1; i < names.size(); ++i)
        text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

bool isApplicationRunning(const platform::Workspace& workspace, const std::string& bundlePath) {
    for (const auto& application : regularRunningApplications(workspace))
        if (!application.terminated && sameBundle(application.bundlePath, bundlePath)) return true;
    return false;
}

bool isProcessRunning(const platform::Workspace& workspace, std::int32_t pid) {
    if (pid < 1) return false;
    const auto application = workspace.application(pid);
    return application && !application->terminated;
}

}  // namespace qivra::plugins
