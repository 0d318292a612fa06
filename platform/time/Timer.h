#pragma once

#include "platform/time/MainQueue.h"

namespace qivra::platform {

// A one-shot or repeating timer on the main queue. Use it on the main thread
// only; destroying it cancels it.
class Timer {
public:
    explicit Timer(MainQueue& queue) : queue_(queue) {}
    ~Timer() { cancel(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starting a started timer replaces its earlier schedule.
    void startOneShot(Duration delay, Task fn);
    void startRepeating(Duration interval, Task fn);
    void cancel();
    bool isActive() const { return pending_ != 0; }

private:
    void schedule(Duration delay);
    void fire();

    MainQueue& queue_;
    Task fn_;
    Duration interval_{};
    bool repeating_ = false;
    TaskId pending_ = 0;
};

}  // namespace qivra::platform
