#include "platform/time/TaskPool.h"

#include <utility>

namespace qivra::platform {

TaskPool::TaskPool(BackgroundQueue& workers, std::size_t width)
    : workers_(workers), state_(std::make_shared<State>(width < 1 ? 1 : width)) {}

TaskPool::~TaskPool() {
    std::deque<Task> dropped;
    std::lock_guard lock(state_->mutex);
    dropped.swap(state_->waiting);
}

void TaskPool::async(Task task) {
    {
        std::lock_guard lock(state_->mutex);
        // Every worker busy: the first of them to finish takes it.
        if (state_->draining == state_->width) {
            state_->waiting.push_back(std::move(task));
            return;
        }
        ++state_->draining;
    }
    workers_.async(
        [state = state_, task = std::move(task)]() mutable { drain(state, std::move(task)); });
}

void TaskPool::waitUntilIdle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->draining == 0; });
}

std::size_t TaskPool::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->draining;
}

std::size_t TaskPool::waiting() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting.size();
}

void TaskPool::drain(const std::shared_ptr<State>& state, Task first) {
    for (Task task = std::move(first);;) {
        task();
        // Destroyed before the next is taken: what it held goes now.
        task = nullptr;
        std::lock_guard lock(state->mutex);
        if (state->waiting.empty()) {
            --state->draining;
            state->idle.notify_all();
            return;
        }
        task = std::move(state->waiting.front());
        state->waiting.pop_front();
    }
}

}  // namespace qivra::platform
