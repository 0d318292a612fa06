#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/keyboard/EventTap.h"
#include "platform/time/EventLoop.h"
#include "platform/time/Timer.h"

namespace qivra::platform {

// A scriptable keyboard listener. Tests switch trust, secure input and tap
// failures, inject events as the system would deliver them, and read which
// events the handler swallowed. Without prompt observation, an observed
// event waits for the next intercepted press or for the next look on the
// X11 tap's schedule, kept on `loop`'s time: observationBatchInterval after
// a look that found keys, doubling after each look that found none until
// the wait would reach observationBatchIntervalCap, when the reader sleeps
// and the next key comes at once; while a key whose press was intercepted
// is held, it comes at once too. Looks that find nothing are counted, not run, so
// an idle tap leaves the loop alone. An observed event handed on late
// cannot be swallowed, as it has passed. Main thread only.
class SimEventTap final : public EventTap {
public:
    explicit SimEventTap(EventLoop& loop, std::int32_t ownPid = 4242)
        : ownPid_(ownPid), clock_(loop), batch_(loop) {}

    SeamStatus status() const override;
    bool isTrusted() const override { return trusted_; }
    bool isSecureInputEnabled() const override { return secureInput_; }
    std::int32_t ownProcessId() const override { return ownPid_; }
    bool isTapValid() const override { return installed_ && valid_; }
    bool isTapEnabled() const override { return installed_ && enabled_; }
    bool start(EventHandler onEvent, AnsweredHandler onAnswered,
               DisabledHandler onDisabled) override;
    void stop() override;
    void reenableTap() override;
    void setInterceptedKeys(std::vector<InterceptedKey> keys) override {
        interceptedKeys_ = std::move(keys);
    }
    void setPromptObservation(bool prompt) override;

    // What became of one injected event.
    struct Delivery {
        KeyEvent event;
        bool seen = false;       // the tap's handler was called
        bool swallowed = false;  // no application received it
        bool heldBack = false;   // observed, and waiting for its batch
    };

    // Drivers. A change of trust or secure input sends the installed tap's
    // notice, as the X11 tap tells of the display it lost.
    void setTrusted(bool trusted);
    void setSecureInput(bool on);
    // While set, installing a tap fails.
    void setTapCreationFails(bool fails) { creationFails_ = fails; }
    // The system disables the tap and sends its notice.
    void disableTap();
    // The tap's connection breaks: it stays installed but is no longer
    // valid, and sends its notice.
    void invalidateTap();
    // Delivers `event` the way the system does: through an enabled tap, when
    // we are trusted and secure input is off; otherwise it just passes. The
    // answer is what became of it by the time inject returns.
    Delivery inject(const KeyEvent& event);
    // Every injected event as it fared so far, in the order injected.
    const std::vector<Delivery>& deliveries() const { return deliveries_; }
    // The strokes last given to setInterceptedKeys.
    const std::vector<InterceptedKey>& interceptedKeys() const { return interceptedKeys_; }
    // How many taps were installed so far.
    int tapsCreated() const { return tapsCreated_; }

private:
    bool listening() const;
    // Whether the system would hand `event` to the handler at once: an
    // intercepted press, the modifier change of an intercepted modifier
    // key, or the release of a key whose press was intercepted.
    bool isIntercepted(const KeyEvent& event);
    // Hands on the events held back, in their order: a look for observed
    // keys now, which found some when `found` or any were held back.
    void handOnHeldBack(bool found = false);
    // Counts the looks that came and found nothing up to now; whether the
    // reader sleeps until a key comes.
    bool catchUpWithLooks();
    // Sends the installed tap's notice of a change.
    void notifyChange();

    const std::int32_t ownPid_;
    bool trusted_ = true;
    bool secureInput_ = false;
    bool creationFails_ = false;
    bool installed_ = false;
    bool valid_ = false;
    bool enabled_ = false;
    int tapsCreated_ = 0;
    EventHandler onEvent_;
    AnsweredHandler onAnswered_;
    DisabledHandler onDisabled_;
    std::vector<Delivery> deliveries_;
    std::vector<InterceptedKey> interceptedKeys_;
    bool prompt_ = false;
    // Indexes into deliveries_ of the observed events held back.
    std::vector<std::size_t> heldBack_;
    const Clock& clock_;
    // The next look for observed keys, and the wait after it should it find
    // none.
    TimePoint nextLook_{};
    Duration idleWait_{};
    // Hands the held-back events on at the next look.
    Timer batch_;
    // Keys whose press was intercepted and not yet released, and the
    // modifier flags of the event injected last.
    std::set<std::int64_t> interceptedDown_;
    std::uint64_t lastFlags_ = 0;
};

}  // namespace qivra::platform
