// Placeholder until date launchers are scheduled: it arms no timer.
#pragma once

#include <functional>
#include <vector>

#include "models/EntityID.h"
#include "models/launchers/Launcher.h"

namespace qivra {

// Fires date launchers at their times. Scheduling is not built yet: start
// keeps the handler and arms no timer.
class DateScheduler {
public:
    using Handler = std::function<void(EntityID launcher)>;

    void start(const std::vector<Launcher>& /*launchers*/, Handler handler) {
        handler_ = std::move(handler);
        started_ = true;
    }
    void stopAll() { started_ = false; }
    bool isStarted() const { return started_; }

private:
    Handler handler_;
    bool started_ = false;
};

}  // namespace qivra
