#include "platform/sim/SimAlertPresenter.h"

namespace qivra::platform {

int SimAlertPresenter::runModal(const Alert& alert) {
    return queue_.callOnMain([&] {
        std::lock_guard lock(mutex_);
        shown_.push_back(alert);
        if (answers_.empty()) return 0;
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

void SimAlertPresenter::scriptAnswer(int buttonIndex) {
    std::lock_guard lock(mutex_);
    answers_.push_back(buttonIndex);
}

std::vector<Alert> SimAlertPresenter::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

}  // namespace qivra::platform
