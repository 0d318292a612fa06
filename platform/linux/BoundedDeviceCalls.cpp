#include "platform/linux/BoundedDeviceCalls.h"

#include <thread>
#include <utility>

namespace qivra::platform {

BoundedDeviceCalls::BoundedDeviceCalls(std::chrono::milliseconds answerTime)
    : answerTime_(answerTime), state_(std::make_shared<State>()) {}

void BoundedDeviceCalls::serve(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    std::function<void()> task = std::exchange(state->task, nullptr);
    state->running = true;
    lock.unlock();
    task();
    lock.lock();
    state->running = false;
    ++state->finished;
    state->changed.notify_all();
}

bool BoundedDeviceCalls::runTask(std::function<void()> task) {
    std::unique_lock lock(state_->mutex);
    if (state_->running || state_->task) return false;
    state_->task = std::move(task);
    const std::uint64_t ticket = ++state_->handed;
    // A thread for this call alone, so none waits while nothing is asked.
    // Detached: a call stuck on its device must not hold whoever ends us.
    std::thread([state = state_] { serve(state); }).detach();
    return state_->changed.wait_for(lock, answerTime_, [&] { return state_->finished >= ticket; });
}

}  // namespace qivra::platform
