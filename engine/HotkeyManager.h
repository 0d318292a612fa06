#pragma once

#include <cstdint>
#include <functional>

namespace qivra {

// Watches the keyboard for the engine's hotkeys. The keyboard listener
// itself is not built yet: with a handler set, monitoring reports
// `recovering` (the listener is unavailable), never a pretended `active`.
class HotkeyManager {
public:
    enum class MonitoringStatus { stopped, accessibilityRequired, secureInput, recovering, active };
    // Key code, modifier flags, key-up; true when the key was consumed.
    using Handler = std::function<bool(std::int64_t keyCode, std::uint64_t flags, bool isKeyUp)>;

    // Stores the handler (replacing an earlier one), refreshes monitoring
    // and returns isActive().
    bool start(Handler handler) {
        handler_ = std::move(handler);
        refreshMonitoring();
        return isActive();
    }
    // Clears the handler; a status other than `stopped` becomes `stopped`
    // and is reported once.
    void stop() {
        handler_ = nullptr;
        resetSequence();
        setStatus(MonitoringStatus::stopped);
    }
    void refreshMonitoring() {
        if (handler_) setStatus(MonitoringStatus::recovering);
    }
    bool isActive() const { return handler_ && status_ == MonitoringStatus::active; }
    MonitoringStatus status() const { return status_; }
    void resetSequence() {}

    // Called only when the status changes.
    std::function<void(MonitoringStatus)> onMonitoringStatusChanged;

private:
    void setStatus(MonitoringStatus status) {
        if (status == status_) return;
        status_ = status;
        if (onMonitoringStatusChanged) onMonitoringStatusChanged(status);
    }

    Handler handler_;
    MonitoringStatus status_ = MonitoringStatus::stopped;
};

}  // namespace qivra
