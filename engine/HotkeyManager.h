#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "models/keys/HotkeyTrigger.h"
#include "platform/keyboard/EventTap.h"
#include "platform/time/MainQueue.h"
#include "platform/time/Timer.h"

namespace qivra {

// The engine's keyboard listener. Owns the event tap, hands every key down
// and key up of other processes to one handler that may swallow it, tracks
// the modifiers from modifier changes, and keeps itself alive: it checks
// trust, secure input and the tap when the tap tells of a change and, while
// monitoring is wanted but not active, every 3 s; it repairs what it can and
// reports a status whenever that changes. An active listener runs no timer.
// It also holds the strokes of a multi-stroke hotkey typed so far and the
// last key pressed, for the engine's matching. Main thread only, except what
// the tap's handler calls: the tap may deliver on a thread of its own (see
// EventTap), and while it runs, the sequence, the last key and the keys held
// belong to that thread.
class HotkeyManager {
public:
    enum class MonitoringStatus { stopped, accessibilityRequired, secureInput, recovering, active };
    // Key code, the event's whole flag mask, key-up; true swallows the key.
    using Handler = std::function<bool(std::int64_t keycode, std::uint64_t flags, bool isKeyUp)>;
    // Called after the tap answered each key the handler decided (see
    // EventTap::AnsweredHandler), on the handler's thread.
    using Answered = std::function<void()>;

    // Seconds between health checks while monitoring is not active.
    static constexpr double accessibilityRetryInterval = 3.0;

    // The user-facing text of a status; when the keyboard cannot be
    // listened to, the tap's own account of why.
    std::string detail(MonitoringStatus status) const;

    HotkeyManager(platform::EventTap& tap, platform::MainQueue& queue,
                  const platform::Clock& clock);
    // Does the work of stop(), without reporting the change.
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    // Stores the handlers (replacing earlier ones), refreshes and answers
    // isActive().
    bool start(Handler handler, Answered answered = {});
    void stop();
    // A handler is set, we are trusted, secure input is off and the tap is
    // valid and enabled.
    bool isActive() const;
    MonitoringStatus status() const { return status_; }
    // Called after every change of status().
    std::function<void(MonitoringStatus)> onMonitoringStatusChanged;
    // Re-evaluates the listener, and runs the health checks while it is not
    // active; does nothing until started.
    void refreshMonitoringStatus();
    // The flags of the last modifier change.
    std::uint64_t currentModifiers() const { return currentModifiers_.load(); }

    // Sequence and double-press state for the engine's matching.
    double defaultSequenceTimeout = 0.5;  // seconds
    double doubleKeyTimeout = 0.5;        // seconds
    const std::vector<HotkeyStroke>& currentSequence() const { return sequenceBuffer_; }
    std::optional<platform::TimePoint> sequenceBufferTime() const { return sequenceBufferTime_; }
    std::optional<std::int64_t> lastKeycode() const { return lastKeycode_; }
    std::optional<platform::TimePoint> lastKeycodeTime() const { return lastKeycodeTime_; }
    void resetSequence();
    // Appends the stroke and records it as the last key press, both now.
    void appendSequenceStroke(const HotkeyStroke& stroke);
    // Whether a non-empty sequence is at least `timeout` seconds old
    // (defaultSequenceTimeout when none is given).
    bool isSequenceTimedOut(std::optional<double> timeout = std::nullopt) const;
    void recordKeyPress(std::int64_t keycode);
    // The recorded key code when it was pressed less than doubleKeyTimeout
    // ago; the caller compares it with the current key.
    std::optional<std::int64_t> checkDoubleKey(std::int64_t keycode) const;

private:
    bool handleEvent(const platform::KeyEvent& event);
    void removeTap();
    void setStatus(MonitoringStatus status);

    platform::EventTap& tap_;
    platform::MainQueue& queue_;
    const platform::Clock& clock_;
    platform::Timer healthTimer_;
    // Lets work queued by the tap find out whether the manager still exists.
    std::shared_ptr<HotkeyManager*> alive_;
    struct Handlers {
        Handler decide;
        Answered answered;
    };
    // Replaced on the main thread, read on the tap's.
    std::atomic<std::shared_ptr<const Handlers>> handler_;
    MonitoringStatus status_ = MonitoringStatus::stopped;
    std::atomic<std::uint64_t> currentModifiers_ = 0;
    std::vector<HotkeyStroke> sequenceBuffer_;
    std::optional<platform::TimePoint> sequenceBufferTime_;
    std::optional<std::int64_t> lastKeycode_;
    std::optional<platform::TimePoint> lastKeycodeTime_;
    // Keys down now, each with whether its first press was swallowed: the
    // system's repeats of a held key get that answer without matching, so
    // they neither re-arm holds nor fire repeating launchers again.
    std::unordered_map<std::int64_t, bool> heldKeys_;
};

}  // namespace qivra
