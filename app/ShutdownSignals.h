#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace qivra::app {

// Turns SIGINT and SIGTERM into one call of a handler on the main thread,
// where the engine can be stopped and pending edits written. Construct it
// before any other thread starts (it blocks the two signals for the whole
// process, so they arrive only through a signal descriptor), and `watch`
// once the Qt application exists. Children must not inherit the blocked
// signals: start them through platform::ProcessRunner, which clears the mask.
class ShutdownSignals {
public:
    ShutdownSignals();
    void watch(std::function<void()> onSignal);
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qivra::app
