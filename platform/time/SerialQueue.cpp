#include "platform/time/SerialQueue.h"

namespace qivra::platform {

SerialQueue::SerialQueue(BackgroundQueue& workers)
    : workers_(workers), state_(std::make_shared<State>()) {}

SerialQueue::~SerialQueue() {
    waitUntilIdle();
}

void SerialQueue::async(Task task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->waiting.push_back(std::move(task));
        if (state_->draining) return;
        state_->draining = true;
    }
    workers_.async([state = state_] { drain(state); });
}

void SerialQueue::waitUntilIdle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return !state_->draining; });
}

void SerialQueue::drain(const std::shared_ptr<State>& state) {
    for (;;) {
        Task task;
        {
            std::lock_guard lock(state->mutex);
            if (state->waiting.empty()) {
                state->draining = false;
                state->idle.notify_all();
                return;
            }
            task = std::move(state->waiting.front());
            state->waiting.pop_front();
        }
        task();
    }
}

}  // namespace qivra::platform
