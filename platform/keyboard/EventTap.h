#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Backend.h"
#include "platform/keyboard/KeyEvent.h"

namespace qivra::platform {

// The system-wide keyboard listener: one tap at the head of the user's key
// event stream that sees key downs, key ups and modifier changes before any
// application does, and may swallow them. Used on the main thread; the
// handler is called as EventHandler says.
class EventTap {
public:
    // Called for each event, one at a time and in order; true swallows it.
    // A tap may hold the whole keyboard until the handler returns (X11
    // grabs), so such a tap calls it on a reader thread of its own, where a
    // busy main thread cannot delay the answer; others call it on the main
    // thread. Either way the handler decides from memory and posts the work
    // a key starts to the main thread.
    using EventHandler = std::function<bool(const KeyEvent&)>;
    // Called after the tap answered the event the handler last decided
    // (swallowed it or handed it on), on the handler's thread: the place to
    // post the work the event starts, so that posting never holds the
    // keyboard.
    using AnsweredHandler = std::function<void()>;
    // Called, possibly off the main thread, when the installed tap stopped
    // working (the system disabled it after a handler that took too long or
    // after user input; its connection broke) or trust or secure input
    // changed under it: while a tap is installed, nobody needs to ask.
    using DisabledHandler = std::function<void()>;

    virtual ~EventTap() = default;
    // available: the session can have a tap; allowed: the user trusts us.
    virtual SeamStatus status() const = 0;
    // Whether this process may listen to the keyboard (the Accessibility
    // permission); asked afresh at every call.
    virtual bool isTrusted() const = 0;
    // Whether secure keyboard entry is on, so that no key event arrives.
    virtual bool isSecureInputEnabled() const = 0;
    // This process's id: events from it were synthesized by the product.
    virtual std::int32_t ownProcessId() const = 0;

    // A tap exists and is still connected to the event stream.
    virtual bool isTapValid() const = 0;
    // A tap exists and is enabled.
    virtual bool isTapEnabled() const = 0;
    // Removes any earlier tap, installs a new one that calls the handlers and
    // answers whether it is enabled. When the tap cannot be made, none is
    // kept and the answer is false.
    virtual bool start(EventHandler onEvent, AnsweredHandler onAnswered,
                       DisabledHandler onDisabled) = 0;
    // Removes the tap, if any.
    virtual void stop() = 0;
    // Enables the tap again when it is still valid; nothing otherwise.
    virtual void reenableTap() = 0;
    // The strokes the handler may swallow, replacing the earlier list. A tap
    // that sees every event before it is delivered only notes them; one that
    // must claim keys in advance (X11 passive grabs) claims exactly these and
    // observes every other key without holding it back.
    virtual void setInterceptedKeys(std::vector<InterceptedKey> keys) = 0;

    // How late a tap may hand on a key it only observes while nobody needs
    // observed keys at once: at most observationBatchInterval while keys
    // come, at most observationBatchIntervalCap after a quiet spell. A tap
    // that looks for such keys on a schedule looks again
    // observationBatchInterval after a look that found keys and twice as
    // long as last time after one that found none; instead of waiting the
    // cap it waits for the next key, which it hands on at once: an idle tap
    // does not wake at all.
    static constexpr std::chrono::milliseconds observationBatchInterval{50};
    static constexpr std::chrono::milliseconds observationBatchIntervalCap{1000};
    // Whether the handler acts on keys it only observes (those outside the
    // intercepted list) as they come: a hotkey watched but not claimed, a
    // tap of a modifier alone that no stroke claims. While true, an
    // observed key after a quiet spell reaches the handler at once (the
    // rest of a burst of typing may come together, within
    // observationBatchInterval). While false, a tap may
    // hold observed keys back and hand them on together, each at most as
    // late as said above (observationBatchInterval while keys flow,
    // observationBatchIntervalCap after a quiet spell) and all of them, in
    // their order, before the next intercepted press; so the wait for that press, with
    // the keyboard perhaps held, is not spent on observed keys. An
    // intercepted press, the modifier change it makes and the release of
    // an intercepted key come at once either way. Switching hands on every
    // key held back. Kept across start and stop; false until set.
    virtual void setPromptObservation(bool prompt) = 0;
};

}  // namespace qivra::platform
