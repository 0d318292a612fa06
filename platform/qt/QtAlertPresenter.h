#pragma once

#include "platform/alerts/AlertPresenter.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Modal alerts as Qt message boxes, raised above other windows so a shortcut
// started from a hotkey is seen. Needs a QApplication; texts are shown as
// plain text, never as markup.
class QtAlertPresenter final : public AlertPresenter {
public:
    explicit QtAlertPresenter(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override;
    using AlertPresenter::runModal;
    int runModal(const Alert& alert, std::stop_token stop) override;

private:
    MainQueue& queue_;
};

}  // namespace qivra::platform
