#include "plugins/input-text-scripts/TypingTarget.h"

namespace qivra::plugins {

namespace {

constexpr int activationChecks = 20;
constexpr double activationCheckInterval = 0.05;  // seconds

}  // namespace

bool activateTypingTarget(platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                          platform::Sleeper& sleeper) {
    // Keys go to the window in front, whatever its identity (a window that
    // names no process is still where the user looks). Only this product's
    // own window hands them on to the last user application; with no window
    // in front there is nothing to type into.
    const auto own = workspace.ownWindowInFront();
    if (!own) return false;
    if (!*own) return true;

    const auto lastBundleID = typingTarget.lastUserAppBundleID();
    if (!lastBundleID) return false;
    std::optional<std::int32_t> target;
    for (const auto& application : workspace.runningApplications())
        if (application.bundleIdentifier == lastBundleID && !application.terminated) {
            target = application.pid;
            break;
        }
    if (!target) return false;
    workspace.activate(*target);
    auto targetInFront = [&] {
        const auto now = workspace.frontmostApplication();
        return now && now->pid == *target;
    };
    for (int check = 0; check < activationChecks; ++check) {
        if (!sleeper.sleepFor(platform::seconds(activationCheckInterval))) break;
        if (targetInFront()) return true;
    }
    return targetInFront();
}

}  // namespace qivra::plugins
