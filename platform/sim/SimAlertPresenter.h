#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/alerts/AlertPresenter.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Answers alerts from a script instead of a user. Each alert takes the next
// scripted answer and is recorded, on the main thread, in the order shown.
// With nothing scripted the alert is closed at once, as Escape would: its
// answer is the alert's cancel button.
class SimAlertPresenter final : public AlertPresenter {
public:
    explicit SimAlertPresenter(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override { return {true, true, {}}; }
    using AlertPresenter::runModal;
    int runModal(const Alert& alert, std::stop_token stop) override;

    // Test drivers.
    void scriptAnswer(int buttonIndex);
    // The next alert stays open, holding the main thread as a modal alert
    // does, until its stop token closes it.
    void scriptNoAnswer();
    std::vector<Alert> shown() const;

private:
    MainQueue& queue_;
    mutable std::mutex mutex_;
    std::condition_variable_any stopped_;
    std::deque<std::optional<int>> answers_;
    std::vector<Alert> shown_;
};

}  // namespace qivra::platform
