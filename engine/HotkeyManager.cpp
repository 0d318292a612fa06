#include "engine/HotkeyManager.h"

namespace qivra {

std::string HotkeyManager::detail(MonitoringStatus status) const {
    switch (status) {
        case MonitoringStatus::stopped:
            return "Keyboard monitoring is stopped. Start the engine to enable shortcuts.";
        case MonitoringStatus::accessibilityRequired:
            return tap_.status().message + " Monitoring will resume automatically.";
        case MonitoringStatus::secureInput:
            return "Another program holds the keyboard for password entry. Finish password entry "
                   "or close that program; Qivra will resume automatically.";
        case MonitoringStatus::recovering:
            return "The keyboard listener is unavailable. Qivra is retrying automatically.";
        case MonitoringStatus::active:
            return "The keyboard listener is enabled and Accessibility permission is available.";
    }
    return {};
}

HotkeyManager::HotkeyManager(platform::EventTap& tap, platform::MainQueue& queue,
                             const platform::Clock& clock)
    : tap_(tap),
      queue_(queue),
      clock_(clock),
      healthTimer_(queue),
      alive_(std::make_shared<HotkeyManager*>(this)) {}

HotkeyManager::~HotkeyManager() {
    // The owner is going away too: tear down without calling back into it.
    onMonitoringStatusChanged = nullptr;
    stop();
    alive_.reset();
}

bool HotkeyManager::start(Handler handler, Answered answered) {
    handler_.store(handler ? std::make_shared<const Handlers>(
                                 Handlers{std::move(handler), std::move(answered)})
                           : nullptr);
    refreshMonitoringStatus();
    return isActive();
}

void HotkeyManager::stop() {
    healthTimer_.cancel();
    tap_.stop();
    handler_.store(nullptr);
    currentModifiers_ = 0;
    heldKeys_.clear();
    resetSequence();
    setStatus(MonitoringStatus::stopped);
}

bool HotkeyManager::isActive() const {
    return handler_.load() && tap_.isTrusted() && !tap_.isSecureInputEnabled() &&
           tap_.isTapValid() && tap_.isTapEnabled();
}

void HotkeyManager::refreshMonitoringStatus() {
    if (!handler_.load()) return;
    MonitoringStatus next;
    if (!tap_.isTrusted()) {
        tap_.stop();
        next = MonitoringStatus::accessibilityRequired;
    } else if (tap_.isSecureInputEnabled()) {
        next = MonitoringStatus::secureInput;
    } else {
        bool created = true;
        if (!tap_.isTapValid()) {
            std::weak_ptr<HotkeyManager*> alive = alive_;
            created = tap_.start(
                [this](const platform::KeyEvent& event) { return handleEvent(event); },
                [this] {
                    if (const auto handler = handler_.load(); handler && handler->answered)
                        handler->answered();
                },
                [this, alive] {
                    // The notice may come from any thread.
                    queue_.post([alive] {
                        if (auto manager = alive.lock()) (*manager)->refreshMonitoringStatus();
                    });
                });
        }
        if (!created) {
            next = MonitoringStatus::recovering;
        } else {
            if (!tap_.isTapEnabled()) tap_.reenableTap();
            next = tap_.isTapValid() && tap_.isTapEnabled() ? MonitoringStatus::active
                                                            : MonitoringStatus::recovering;
        }
    }
    // An installed tap tells of every change; one that is wanted but not
    // working can only be asked again.
    if (next == MonitoringStatus::active)
        healthTimer_.cancel();
    else if (!healthTimer_.isActive())
        healthTimer_.startRepeating(platform::seconds(accessibilityRetryInterval),
                                    [this] { refreshMonitoringStatus(); });
    setStatus(next);
}

void HotkeyManager::setStatus(MonitoringStatus status) {
    if (status == status_) return;
    status_ = status;
    if (onMonitoringStatusChanged) onMonitoringStatusChanged(status);
}

bool HotkeyManager::handleEvent(const platform::KeyEvent& event) {
    // Keys this product synthesizes never reach the handler.
    if (event.sourcePid == tap_.ownProcessId()) return false;
    const auto handler = handler_.load();
    switch (event.type) {
        case platform::KeyEvent::Type::keyDown: {
            if (!handler) return false;
            if (event.isAutoRepeat)
                if (auto held = heldKeys_.find(event.keyCode); held != heldKeys_.end())
                    return held->second;
            const bool swallowed = handler->decide(event.keyCode, event.flags, false);
            heldKeys_[event.keyCode] = swallowed;
            return swallowed;
        }
        case platform::KeyEvent::Type::keyUp: {
            const auto held = heldKeys_.find(event.keyCode);
            const bool downReachedApplication = held != heldKeys_.end() && !held->second;
            if (held != heldKeys_.end()) heldKeys_.erase(held);
            if (!handler) return false;
            const bool swallowed = handler->decide(event.keyCode, event.flags, true);
            // The application that saw the key go down must see it come up,
            // or it would take the key for held; the handler has still fired.
            return swallowed && !downReachedApplication;
        }
        case platform::KeyEvent::Type::flagsChanged:
            currentModifiers_ = event.flags;
            return false;
    }
    return false;
}

void HotkeyManager::resetSequence() {
    sequenceBuffer_.clear();
    sequenceBufferTime_.reset();
    lastKeycode_.reset();
    lastKeycodeTime_.reset();
}

void HotkeyManager::appendSequenceStroke(const HotkeyStroke& stroke) {
    const auto now = clock_.now();
    sequenceBuffer_.push_back(stroke);
    sequenceBufferTime_ = now;
    lastKeycode_ = stroke.keycode;
    lastKeycodeTime_ = now;
}

bool HotkeyManager::isSequenceTimedOut(std::optional<double> timeout) const {
    if (!sequenceBufferTime_ || sequenceBuffer_.empty()) return false;
    const double elapsed = platform::toSeconds(clock_.now() - *sequenceBufferTime_);
    return elapsed >= timeout.value_or(defaultSequenceTimeout);
}

void HotkeyManager::recordKeyPress(std::int64_t keycode) {
    lastKeycode_ = keycode;
    lastKeycodeTime_ = clock_.now();
}

std::optional<std::int64_t> HotkeyManager::checkDoubleKey(std::int64_t) const {
    if (!lastKeycode_ || !lastKeycodeTime_) return std::nullopt;
    const double elapsed = platform::toSeconds(clock_.now() - *lastKeycodeTime_);
    if (elapsed < doubleKeyTimeout) return lastKeycode_;
    return std::nullopt;
}

}  // namespace qivra
