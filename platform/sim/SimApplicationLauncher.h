#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/sim/SimWorkspace.h"
#include "platform/workspace/ApplicationLauncher.h"

namespace qivra::platform {

// Starts applications in a simulated workspace: a bundle the workspace has
// installed (or runs) starts there as a new application, in front unless
// no activation was asked for. Records each launch as "<path>", then
// " args <arguments…>" when given and " inactive" when not activated.
class SimApplicationLauncher final : public ApplicationLauncher {
public:
    // Where the new pids come from (a real child a test started, say);
    // nullopt from it fails the launch. Unset: numbers from 5,000,000 up,
    // above any pid a kernel hands out, so no signal meant for them can
    // reach a real process.
    using PidSource = std::function<std::optional<std::int32_t>()>;

    explicit SimApplicationLauncher(SimWorkspace& workspace, PidSource pids = {})
        : workspace_(workspace), pids_(std::move(pids)) {}

    std::optional<std::int32_t> launch(const std::string& path,
                                       const ApplicationLaunch& launch) override;
    std::vector<std::string> launches() const;

private:
    SimWorkspace& workspace_;
    const PidSource pids_;
    mutable std::mutex mutex_;
    std::vector<std::string> launches_;
    std::int32_t nextPid_ = 5'000'000;
};

}  // namespace qivra::platform
