#include "engine/remote/PollingWorker.h"

namespace qivra {

PollingWorker::PollingWorker(platform::BackgroundQueue& workers, platform::Sleeper& sleeper,
                             const platform::Clock& clock)
    : workers_(workers), sleeper_(sleeper), clock_(clock) {}

PollingWorker::~PollingWorker() {
    stop();
}

void PollingWorker::start(platform::Duration firstDelay, platform::Duration interval, Poll poll) {
    std::lock_guard lock(mutex_);
    if (running_) return;
    running_ = true;
    stop_ = {};
    workers_.async([this, stop = stop_.get_token(), firstDelay, interval, poll = std::move(poll)] {
        if (sleeper_.sleepFor(firstDelay, stop)) {
            while (!stop.stop_requested()) {
                const auto began = clock_.now();
                poll(stop);
                const auto next = began + interval - clock_.now();
                if (stop.stop_requested()) break;
                if (next > platform::Duration::zero() && !sleeper_.sleepFor(next, stop)) break;
            }
        }
        std::lock_guard lock(mutex_);
        running_ = false;
        ended_.notify_all();
    });
}

void PollingWorker::stop() {
    std::unique_lock lock(mutex_);
    stop_.request_stop();
    ended_.wait(lock, [this] { return !running_; });
}

bool PollingWorker::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace qivra
