#include "plugins/apps-windows-ui/applications/RunningApplications.h"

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

}  // namespace qivra::plugins
