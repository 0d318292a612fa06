#pragma once

#include "platform/alerts/AlertPresenter.h"
#include "platform/time/MainQueue.h"
#include "platform/time/MonotonicClock.h"

namespace qivra::platform {

// Modal alerts as Qt message boxes, raised above other windows so a shortcut
// started from a hotkey is seen. Needs a QApplication; texts are shown as
// plain text, never as markup. An alert's input guard is timed on `clock`
// from when the box is shown: until it ends the box swallows keys and its
// buttons are disabled.
class QtAlertPresenter final : public AlertPresenter {
public:
    explicit QtAlertPresenter(MainQueue& queue, const MonotonicClock& clock = steadyClock())
        : queue_(queue), clock_(clock) {}

    SeamStatus status() const override;
    using AlertPresenter::runModal;
    int runModal(const Alert& alert, std::stop_token stop) override;

private:
    MainQueue& queue_;
    const MonotonicClock& clock_;
};

}  // namespace qivra::platform
