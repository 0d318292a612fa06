#include "platform/sim/SimApplicationLauncher.h"

namespace qivra::platform {

std::optional<std::int32_t> SimApplicationLauncher::launch(const std::string& path,
                                                           const ApplicationLaunch& launch) {
    std::string record = path;
    if (!launch.arguments.empty()) record += " args";
    for (const auto& argument : launch.arguments)
        record += " " + argument;
    if (!launch.activate) record += " inactive";
    {
        std::lock_guard lock(mutex_);
        launches_.push_back(std::move(record));
    }
    const auto name = workspace_.displayName(path);
    if (!name) return std::nullopt;
    std::optional<std::int32_t> pid;
    if (pids_) {
        pid = pids_();  // outside the lock: a source may take its time, as a real start can
    } else {
        std::lock_guard lock(mutex_);
        pid = nextPid_++;
    }
    if (!pid) return std::nullopt;
    workspace_.launch({workspace_.bundleIdentifier(path), name, path, *pid});
    if (launch.activate) workspace_.bringToFront(*pid);
    return pid;
}

std::vector<std::string> SimApplicationLauncher::launches() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

}  // namespace qivra::platform
