#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"

#include <filesystem>

#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/applications/RunningApplications.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

struct ApplicationPlugin::Parameters {
    std::int64_t code = 1;
    std::optional<std::string> path;
    std::optional<std::string> name;
    bool hideOthers = false;
    bool force = false;
    std::int64_t order = 0;
};

ApplicationPlugin::ApplicationPlugin(platform::EventLoop& loop, platform::Workspace& workspace,
                                     FrontApplicationRecord& record,
                                     platform::PopupMenuPresenter* menus)
    : loop_(loop),
      workspace_(workspace),
      record_(record),
      menus_(menus),
      tracker_(workspace, record) {
    tracker_.start();
}

ApplicationPlugin::Parameters ApplicationPlugin::read(const AnyCodableMap& data) {
    Parameters parameters;
    parameters.code = firstInteger(data, {"actionType", "Action"}).value_or(1);
    parameters.path = firstString(data, {"applicationPath", "AppPath", "appPath", "path"});
    parameters.name = firstString(data, {"appName", "AppName"});
    parameters.hideOthers = firstFlag(data, {"hideOthers", "HideOthers"}).value_or(false);
    parameters.force = firstFlag(data, {"force", "Force"}).value_or(false);
    parameters.order = firstInteger(data, {"order", "Order"}).value_or(0);
    return parameters;
}

std::optional<ApplicationCommand> ApplicationPlugin::resolvedCommand(const AnyCodableMap& data) {
    return applicationCommand(read(data).code);
}

std::optional<std::string> ApplicationPlugin::validate(const AnyCodableMap& data) const {
    const Parameters parameters = read(data);
    const auto command = applicationCommand(parameters.code);
    if (!command)
        return "Unknown application command " + std::to_string(parameters.code) +
               ". Choose a command from the menu.";
    const std::string path = platform::trimmedBlanks(parameters.path.value_or(""));
    const std::string name = platform::trimmedBlanks(parameters.name.value_or(""));
    if (info(*command).needsAppName && path.empty() && name.empty())
        return "Choose the target application with Browse Apps.";
    if (*command == ApplicationCommand::launch && path.empty())
        return "Choose the application to launch with Browse Apps.";
    return std::nullopt;
}

template <class F>
PluginResult ApplicationPlugin::withTarget(const Parameters& parameters, F act) {
    auto target = resolveTargetApplication(parameters.name, parameters.path);
    if (auto* message = std::get_if<std::string>(&target)) return PluginResult::failure(*message);
    return act(std::get<App>(target));
}

PluginResult ApplicationPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    const Parameters p = read(data);
    const auto command = applicationCommand(p.code);
    if (!command)
        return PluginResult::failure("Unknown application action type: " + std::to_string(p.code));
    using C = ApplicationCommand;
    auto onMain = [this](auto fn) { return loop_.callOnMain(fn); };
    switch (*command) {
        case C::launch:
            return launch(p);
        case C::runningMenu:
            return showRunningApplicationsMenu(p.order, p.hideOthers);
        case C::recentMenu:
            return showRecentApplicationsMenu(p.order, p.hideOthers);
        case C::switchNext:
            return switchByLaunchOrder(true, p.hideOthers);
        case C::switchPrevious:
            return switchByLaunchOrder(false, p.hideOthers);
        case C::switchTo:
            return switchToApplication(p.name, p.path, p.hideOthers);
        case C::showFront:
            return onMain([this] { return showFrontApplication(); });
        case C::showBackground:
            return showBackgroundApplications(false);
        case C::showAll:
            return showBackgroundApplications(true);
        case C::showOne:
            return withTarget(p, [&](const App& app) { return showApplication(app); });
        case C::hideFront:
            return onMain([this] { return hideFrontApplication(); });
        case C::hideBackground:
            return onMain([this] { return hideBackgroundApplications(); });
        case C::hideOne:
            return withTarget(
                p, [&](const App& app) { return onMain([&] { return hideApplication(app); }); });
        case C::quitFront:
            return quitFront(p.force);
        case C::quitBackground:
            return quitBackgroundApplications(p.force);
        case C::quitOne:
            return withTarget(p, [&](const App& app) { return quitAndReport(app, p.force); });
        case C::relaunchFront:
            return relaunchFront(p.force);
        case C::relaunchBackground:
            return relaunchBackgroundApplications(p.force);
        case C::relaunchOne:
            return withTarget(p, [&](const App& app) { return relaunchApplication(app, p.force); });
        case C::saveFront:
            return onMain([this] { return saveFrontApplication(); });
        case C::switchToSaved:
            return onMain([&] { return switchToSavedApplication(p.hideOthers); });
        case C::switchToPreviousFront:
            return switchToPreviousFront(p.hideOthers);
    }
    return PluginResult::failure("Unknown application action type: " + std::to_string(p.code));
}

PluginResult ApplicationPlugin::launch(const Parameters& parameters) {
    const std::string path = platform::trimmedBlanks(parameters.path.value_or(""));
    if (path.empty())
        return PluginResult::failure("Choose the application to launch with Browse Apps.");
    PluginResult result = launchApplication(path);
    if (!parameters.hideOthers || !result.isSuccess()) return result;
    const auto launched = waitForLaunchedApplication(path, launchedWait);
    loop_.callOnMain([&] { hideOtherApplications(launched); });
    return result;
}

PluginResult ApplicationPlugin::switchByLaunchOrder(bool next, bool hideOthers) {
    const auto list =
        loop_.callOnMain([this] { return otherApplicationsByLaunchDate(workspace_); });
    if (list.empty()) return PluginResult::failure("No applications running");
    const auto front = loop_.callOnMain([this] { return frontUserApp(); });
    const std::optional<std::string> frontID = front ? front->bundleIdentifier : std::nullopt;
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    std::ptrdiff_t index = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (list[i].bundleIdentifier == frontID) {
            index = i;
            break;
        }
    const std::ptrdiff_t step = next ? 1 : -1;
    auto candidate = (index + step + n) % n;
    // A second instance of the front application is skipped, once.
    if (n >= 2 && list[candidate].bundleIdentifier == frontID)
        candidate = (candidate + step + n) % n;
    return loop_.callOnMain([&] { return activateApplication(list[candidate], hideOthers); });
}

PluginResult ApplicationPlugin::switchToApplication(const std::optional<std::string>& name,
                                                    const std::optional<std::string>& path,
                                                    bool hideOthers) {
    if (const auto found = findRunningApplication(name.value_or(""), path))
        return loop_.callOnMain([&] { return activateApplication(*found, hideOthers); });
    std::vector<std::string> candidates;
    if (path && !platform::trimmedBlanks(*path).empty()) candidates.push_back(*path);
    if (name && !platform::trimmedBlanks(*name).empty()) candidates.push_back(*name);
    const auto home = platform::AppPaths::homeFolder();
    for (const auto& candidate : candidates) {
        // Only a full or "~" path names a file: a bare name never runs
        // whatever file of that name sits in the working folder.
        const std::string expanded = platform::expandingTilde(candidate, home);
        std::error_code error;
        if (expanded.starts_with('/') && std::filesystem::exists(expanded, error))
            return finishLaunch(launchApplication(candidate), hideOthers);
    }
    const std::string query = name && !name->empty() ? *name : path.value_or("");
    const std::string normalized = normalizedAppName(query);
    for (const auto& folder : workspace_.standardApplicationFolders()) {
        const std::string bundle = folder + normalized + workspace_.bundleSuffix();
        std::error_code error;
        if (!normalized.empty() && std::filesystem::exists(bundle, error))
            return finishLaunch(launchApplication(bundle), hideOthers);
    }
    return PluginResult::failure("Application '" + targetApplicationName(name.value_or(""), path) +
                                 "' not found");
}

PluginResult ApplicationPlugin::finishLaunch(PluginResult result, bool hideOthers) {
    if (!hideOthers || !result.isSuccess()) return result;
    loop_.callOnMain([this] { hideOtherApplications(std::nullopt); });
    return result;
}

PluginResult ApplicationPlugin::quitFront(bool force) {
    const auto front = loop_.callOnMain([this] { return frontUserApp(); });
    if (!front) return PluginResult::failure("No front application to quit");
    return quitAndReport(*front, force);
}

PluginResult ApplicationPlugin::relaunchFront(bool force) {
    const auto front = loop_.callOnMain([this] { return frontUserApp(); });
    if (!front) return PluginResult::failure("No front application to relaunch");
    const std::string name = displayName(*front);
    PluginResult result = relaunchApplication(front, force);
    if (!result.isSuccess()) return result;
    return PluginResult::successWithOutput("Relaunched " + name + ".");
}

PluginResult ApplicationPlugin::saveFrontApplication() {
    const auto front = frontUserApp();
    const auto ref = front ? userProcessRef(*front, workspace_) : std::nullopt;
    if (!ref) return PluginResult::failure("No front application to save");
    record_.setSavedApplication(*ref);
    return PluginResult::successWithOutput("Saved " + displayName(*front) +
                                           ". Switch to Saved Application will bring it back.");
}

PluginResult ApplicationPlugin::switchToSavedApplication(bool hideOthers) {
    const auto saved = record_.savedApplication();
    if (!saved)
        return PluginResult::failure(
            "No saved application to switch to. Run Save Front Application first.");
    const auto application = runningApplication(workspace_, *saved);
    if (!application) return PluginResult::failure("The previous saved application isn't running.");
    return activateApplication(*application, hideOthers);
}

PluginResult ApplicationPlugin::switchToPreviousFront(bool hideOthers) {
    const auto previous = record_.previousFrontBundleID();
    if (!previous) return PluginResult::failure("No previous application to switch to");
    return loop_.callOnMain([&] {
        const auto application = runningApplication(workspace_, *previous);
        if (!application)
            return PluginResult::failure(
                "The previous front application (" +
                installedDisplayName(workspace_, *previous).value_or(*previous) +
                ") isn't running.");
        return activateApplication(*application, hideOthers);
    });
}

}  // namespace qivra::plugins
