#pragma once

#include <atomic>
#include <memory>

#include "platform/alerts/AlertPresenter.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Shows alerts on a later turn of the main loop, never inside the call that
// asks, and only while the program runs: once it has begun to quit, or this
// object has gone, an alert asked for or still waiting is dropped. A write
// that fails as the program quits would otherwise hold the quit with a
// modal alert until answered; whoever asks for the alert logs the failure
// as well, so the system log still has it.
class LaterAlerts {
public:
    // `alerts` outlives this object.
    LaterAlerts(MainQueue& queue, AlertPresenter& alerts) : queue_(queue), alerts_(alerts) {}
    LaterAlerts(const LaterAlerts&) = delete;
    LaterAlerts& operator=(const LaterAlerts&) = delete;

    // Callable from any thread.
    void show(Alert alert);
    // The program has begun to quit: nothing is shown from now on.
    void quitting() { *running_ = false; }

private:
    MainQueue& queue_;
    AlertPresenter& alerts_;
    // Shared with the waiting alerts, which the loop may run after this
    // object (and the presenter) has gone.
    const std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace qivra::platform
