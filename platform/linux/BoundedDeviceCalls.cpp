#include "platform/linux/BoundedDeviceCalls.h"

#include <thread>
#include <utility>

namespace qivra::platform {

BoundedDeviceCalls::BoundedDeviceCalls(std::chrono::milliseconds answerTime)
    : answerTime_(answerTime), state_(std::make_shared<State>()) {
    // Detached: a call stuck on its device must not hold whoever ends us.
    std::thread([state = state_] { serve(state); }).detach();
}

BoundedDeviceCalls::~BoundedDeviceCalls() {
    std::lock_guard lock(state_->mutex);
    state_->closing = true;
    state_->changed.notify_all();
}

void BoundedDeviceCalls::serve(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->task || state->closing; });
        if (state->closing) return;
        std::function<void()> task = std::exchange(state->task, nullptr);
        state->running = true;
        lock.unlock();
        task();
        lock.lock();
        state->running = false;
        ++state->finished;
        state->changed.notify_all();
    }
}

bool BoundedDeviceCalls::runTask(std::function<void()> task) {
    std::unique_lock lock(state_->mutex);
    if (state_->running || state_->task) return false;
    state_->task = std::move(task);
    const std::uint64_t ticket = ++state_->handed;
    state_->changed.notify_all();
    return state_->changed.wait_for(lock, answerTime_, [&] { return state_->finished >= ticket; });
}

}  // namespace qivra::platform
