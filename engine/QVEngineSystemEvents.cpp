// The launchers the system's power and network events fire.
#include "engine/QVEngine.h"

namespace qivra {

namespace {

std::optional<TriggerType> triggerOf(SystemEventMonitor::SystemEvent event) {
    using Event = SystemEventMonitor::SystemEvent;
    switch (event) {
        case Event::willSleep:
            return SystemEventType::sleep;
        case Event::didWake:
            return SystemEventType::wake;
        case Event::willShutdown:
            return SystemEventType::shutdown;
        case Event::willRestart:
            return std::nullopt;
        case Event::networkGained:
            return NetworkTriggerType::gained;
        case Event::networkLost:
            return NetworkTriggerType::lost;
    }
    return std::nullopt;
}

// The delay the system grants is short; the sleep waits this long at most
// for the runs of its launchers (the system's own delay ends after 3 s too).
constexpr int releaseChecks = 30;
constexpr double releaseCheckSeconds = 0.1;

}  // namespace

void QVEngine::fireSystemEventLaunchers(SystemEventMonitor::SystemEvent event) {
    if (const auto trigger = triggerOf(event)) {
        std::vector<EntityID> selected;
        for (const auto& launcher : dataStore->launchers) {
            if (launcher.trigger == *trigger) selected.push_back(launcher.id);
        }
        for (EntityID id : selected)
            fireShortcutsForLauncher(id);
    }
    if (event == SystemEventMonitor::SystemEvent::willSleep ||
        event == SystemEventMonitor::SystemEvent::willShutdown)
        releaseSleepDelayWhenIdle(releaseChecks);
}

void QVEngine::releaseSleepDelayWhenIdle(int checksLeft) {
    // The runs reach the executor on the main queue: look once they have.
    d_.loop.postAfter(platform::seconds(releaseCheckSeconds),
                      weakly([checksLeft](QVEngine& engine) {
                          if (checksLeft > 1 && engine.executor().liveRuns() > 0)
                              return engine.releaseSleepDelayWhenIdle(checksLeft - 1);
                          engine.systemMonitor_.releaseSleepDelay();
                      }));
}

}  // namespace qivra
