#include "platform/sim/SimAlertPresenter.h"

namespace qivra::platform {

int SimAlertPresenter::runModal(const Alert& alert, std::stop_token stop) {
    return queue_.callOnMain([&] {
        std::unique_lock lock(mutex_);
        shown_.push_back(alert);
        if (answers_.empty()) return alert.cancelButton;
        const std::optional<int> answer = answers_.front();
        answers_.pop_front();
        if (!answer) {
            stopped_.wait(lock, stop, [] { return false; });
            return alert.cancelButton;
        }
        return stop.stop_requested() ? alert.cancelButton : *answer;
    });
}

void SimAlertPresenter::scriptAnswer(int buttonIndex) {
    std::lock_guard lock(mutex_);
    answers_.push_back(buttonIndex);
}

void SimAlertPresenter::scriptNoAnswer() {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::nullopt);
}

std::vector<Alert> SimAlertPresenter::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

}  // namespace qivra::platform
