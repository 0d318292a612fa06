#pragma once

#include <deque>
#include <mutex>

#include "platform/alerts/AlertPresenter.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Answers alerts from a script instead of a user. Each alert takes the next
// scripted answer (the first button when none is left) and is recorded, on
// the main thread, in the order shown.
class SimAlertPresenter final : public AlertPresenter {
public:
    explicit SimAlertPresenter(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override { return {true, true, {}}; }
    int runModal(const Alert& alert) override;

    // Test drivers.
    void scriptAnswer(int buttonIndex);
    std::vector<Alert> shown() const;

private:
    MainQueue& queue_;
    mutable std::mutex mutex_;
    std::deque<int> answers_;
    std::vector<Alert> shown_;
};

}  // namespace qivra::platform
