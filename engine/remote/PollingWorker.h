#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"

namespace qivra {

// A poll repeated on a background worker: first after `firstDelay`, then
// `interval` after the previous poll began (at once when a poll took
// longer). The waits go through the Sleeper, so tests run it on virtual
// time. Start and stop from one thread at a time.
class PollingWorker {
public:
    using Poll = std::function<void(std::stop_token)>;

    PollingWorker(platform::BackgroundQueue& workers, platform::Sleeper& sleeper,
                  const platform::Clock& clock);
    // Stops and waits for the worker.
    ~PollingWorker();
    PollingWorker(const PollingWorker&) = delete;
    PollingWorker& operator=(const PollingWorker&) = delete;

    // Does nothing while running.
    void start(platform::Duration firstDelay, platform::Duration interval, Poll poll);
    // Cuts a pending poll or wait short through its stop token and waits
    // until the worker has ended.
    void stop();
    bool isRunning() const;

private:
    platform::BackgroundQueue& workers_;
    platform::Sleeper& sleeper_;
    const platform::Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::stop_source stop_;
    bool running_ = false;
};

}  // namespace qivra
