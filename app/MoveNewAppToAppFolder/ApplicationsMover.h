#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/process/ProcessRunner.h"
#include "platform/settings/UserDefaults.h"
#include "platform/trash/Trash.h"

namespace qivra::app {

// Moves a copy of the program into the applications folder and relaunches
// it from there. Only the simulated backend offers it: on Linux an install
// lies in place and any other copy is two files a move would split. The
// file work, its clean-up of the copy moved away from at the next launch,
// and the relaunch, which hands the process id and path to the shell as
// arguments, never as script text. Main thread.
class ApplicationsMover {
public:
    struct Services {
        platform::UserDefaults& defaults;
        platform::ProcessRunner& processes;
        platform::Trash& trash;
        // The folder that counts as installed.
        std::filesystem::path applicationsFolder;
        // The running copy and this process's id.
        std::filesystem::path runningCopy;
        std::int32_t processId = 0;
        // Suffix of the two user-defaults keys.
        std::string bundleIdentifier;
        // Asks the application to end (after the relaunch has started).
        std::function<void()> terminate;
        // Renames a file; replaced to make a step fail.
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)> rename =
            [](const auto& from, const auto& to) { std::filesystem::rename(from, to); };
        // A fresh unique text for the staging and backup names.
        std::function<std::string()> uniqueName;
    };

    explicit ApplicationsMover(Services services) : s_(std::move(services)) {}

    std::string skipPromptKey() const;
    std::string pendingTrashKey() const;
    std::filesystem::path destination() const;
    // The user asked never to be offered the move again.
    bool skipPrompt() const { return s_.defaults.boolValue(skipPromptKey()); }
    void setSkipPrompt() { s_.defaults.setValue(skipPromptKey(), true); }
    bool isInApplicationsFolder() const;

    // Copies the running copy beside the destination, swaps it in (the old
    // destination kept until the swap succeeded, and put back when it
    // failed), notes the copy moved away from, starts the relaunch and asks
    // to terminate. True when nothing was needed or the move succeeded;
    // false with `error` when the copy failed or the relaunch could not
    // start (this copy then keeps running).
    bool copyToApplicationsAndRelaunch(std::error_code& error);
    // Moves the copy an earlier move left behind to the trash; the running
    // copy itself is never trashed. The key goes either way.
    void trashStaleCopyIfNeeded();

    // /bin/sh waits for `processId` to end, then runs `program`: both are
    // arguments of the fixed script.
    static std::vector<std::string> relaunchArguments(std::int32_t processId,
                                                      const std::filesystem::path& program);

private:
    void installCopy(const std::filesystem::path& source, const std::filesystem::path& target);

    Services s_;
};

}  // namespace qivra::app
