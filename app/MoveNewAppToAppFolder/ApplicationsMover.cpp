#include "app/MoveNewAppToAppFolder/ApplicationsMover.h"

#include <algorithm>

#include "platform/paths/InstallLocation.h"

namespace qivra::app {
using platform::resolvedPath;

std::string ApplicationsMover::skipPromptKey() const {
    return "moveNewAppToAppFolder.skipPrompt." + s_.bundleIdentifier;
}

std::string ApplicationsMover::pendingTrashKey() const {
    return "moveNewAppToAppFolder.pendingTrashCopyPath." + s_.bundleIdentifier;
}

std::filesystem::path ApplicationsMover::destination() const {
    return s_.applicationsFolder / s_.runningCopy.filename();
}

bool ApplicationsMover::isInApplicationsFolder() const {
    return platform::liesBelow(s_.runningCopy, s_.applicationsFolder);
}

std::vector<std::string> ApplicationsMover::relaunchArguments(
    std::int32_t processId, const std::filesystem::path& program) {
    return {"/bin/sh",
            "-c",
            "while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; exec \"$2\"",
            "sh",
            std::to_string(processId),
            program.string()};
}

void ApplicationsMover::installCopy(const std::filesystem::path& source,
                                    const std::filesystem::path& target) {
    if (resolvedPath(source) == resolvedPath(target)) return;
    const auto folder = target.parent_path();
    const auto staging = folder / (".app-install-" + s_.uniqueName());
    const auto backup = folder / (".app-backup-" + s_.uniqueName());
    std::filesystem::copy(source, staging, std::filesystem::copy_options::recursive);
    const bool hadTarget = std::filesystem::exists(std::filesystem::symlink_status(target));
    if (hadTarget) s_.rename(target, backup);
    try {
        s_.rename(staging, target);
    } catch (const std::filesystem::filesystem_error&) {
        std::error_code ignored;
        if (hadTarget) std::filesystem::rename(backup, target, ignored);
        std::filesystem::remove_all(staging, ignored);
        throw;
    }
    std::error_code ignored;
    if (hadTarget) std::filesystem::remove_all(backup, ignored);
}

bool ApplicationsMover::copyToApplicationsAndRelaunch(std::error_code& error) {
    error.clear();
    const auto target = destination();
    if (isInApplicationsFolder() || resolvedPath(s_.runningCopy) == resolvedPath(target))
        return true;
    try {
        installCopy(s_.runningCopy, target);
    } catch (const std::filesystem::filesystem_error& failure) {
        error = failure.code();
        return false;
    }
    try {
        s_.processes.start(relaunchArguments(s_.processId, target));
    } catch (const std::system_error& failure) {
        // Nothing would start the new copy: this one keeps running.
        error = failure.code();
        return false;
    }
    s_.defaults.setValue(pendingTrashKey(), s_.runningCopy.string());
    s_.terminate();
    return true;
}

void ApplicationsMover::trashStaleCopyIfNeeded() {
    const auto stale = s_.defaults.stringValue(pendingTrashKey());
    s_.defaults.remove(pendingTrashKey());
    if (!stale || stale->empty()) return;
    if (resolvedPath(*stale) == resolvedPath(s_.runningCopy)) return;
    if (std::filesystem::exists(*stale)) s_.trash.moveToTrash(*stale);
}

}  // namespace qivra::app
