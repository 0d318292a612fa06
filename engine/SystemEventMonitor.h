#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/DebugLog.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/UserDefaults.h"
#include "platform/system/SystemEvents.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// Turns the system's sleep, wake, power-off and network notices into
// events. A network notice is not taken at its word: one HEAD request to a
// well-known site decides between gained (status 200) and lost (anything
// else). Main thread only; events are emitted there, each probe's result
// too (after a stop as well).
class SystemEventMonitor {
public:
    enum class SystemEvent {
        willSleep,
        didWake,
        willShutdown,
        willRestart,  // no notice produces it
        networkGained,
        networkLost
    };

    // The probe's address, a user default; a large public site's root.
    static constexpr const char* probeAddressKey = "qvNetworkProbeURL";
    static constexpr const char* defaultProbeAddress = "https://www.wikipedia.org/";
    static constexpr double probeTimeoutSeconds = 5.0;

    // Without `events` nothing is announced; without `http` every network
    // notice reports lost. Both, when given, outlive the monitor and the
    // workers' probes.
    struct Services {
        platform::SystemEvents* events;
        platform::HttpClient* http;
        platform::MainQueue& main;
        platform::BackgroundQueue& workers;
        platform::UserDefaults& defaults;
        DebugLog& debugLog;
    };

    explicit SystemEventMonitor(Services services);
    ~SystemEventMonitor();
    SystemEventMonitor(const SystemEventMonitor&) = delete;
    SystemEventMonitor& operator=(const SystemEventMonitor&) = delete;

    void start();
    void stop();
    bool isRunning() const { return running_; }
    // Lets a held-back sleep or power-off go on.
    void releaseSleepDelay();

    std::function<void(SystemEvent)> onEvent;

private:
    void handle(platform::SystemNotice notice);
    void probeNetwork();
    void report(SystemEvent event);

    Services s_;
    bool running_ = false;
    bool reportedUnavailable_ = false;
    // Probes hold it weakly: a result that comes after the monitor is gone
    // is dropped.
    std::shared_ptr<SystemEventMonitor*> self_;
};

}  // namespace qivra
