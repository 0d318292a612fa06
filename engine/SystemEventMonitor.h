// Placeholder until the desktop's sleep, power and network sources are built: it reports nothing.
#pragma once

#include <functional>

namespace qivra {

// Reports sleep, wake, power-off and network changes. The desktop sources
// are not connected yet: between start and stop it reports nothing.
class SystemEventMonitor {
public:
    enum class SystemEvent {
        willSleep,
        didWake,
        willShutdown,
        willRestart,
        networkGained,
        networkLost
    };

    void start() { running_ = true; }
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }

    std::function<void(SystemEvent)> onEvent;

private:
    bool running_ = false;
};

}  // namespace qivra
