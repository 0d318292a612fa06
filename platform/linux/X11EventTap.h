#pragma once

#include <memory>
#include <vector>

#include "platform/Environment.h"
#include "platform/keyboard/EventTap.h"
#include "platform/linux/OwnKeyEvents.h"

namespace qivra::platform {

class X11Connection;

// The keyboard listener of an X11 display (docs/X11_INPUT.md): synchronous
// passive key grabs for the strokes the handler may swallow, XInput 2 raw
// events to observe every other key. Trusted while a display is reachable;
// a connection that breaks makes the tap invalid, and the next start
// connects anew. Used on the main thread; a reader thread of its own reads
// the connections, answers each grab and calls the handlers, so a busy main
// thread never holds the keyboard.
class X11EventTap final : public EventTap {
public:
    // `ownKeys`: the record the process's key synthesizers write, by which
    // the tap marks our own posted keys with this process's pid.
    explicit X11EventTap(std::shared_ptr<OwnKeyEvents> ownKeys,
                         Environment environment = processEnvironment());
    ~X11EventTap() override;

    SeamStatus status() const override;
    bool isTrusted() const override;
    bool isSecureInputEnabled() const override { return false; }
    std::int32_t ownProcessId() const override;
    bool isTapValid() const override;
    bool isTapEnabled() const override;
    bool start(EventHandler onEvent, AnsweredHandler onAnswered,
               DisabledHandler onDisabled) override;
    void stop() override;
    void reenableTap() override {}
    void setInterceptedKeys(std::vector<InterceptedKey> keys) override;
    void setPromptObservation(bool prompt) override;

private:
    class Session;

    const std::shared_ptr<OwnKeyEvents> ownKeys_;
    const Environment environment_;
    // A connection made to answer isTrusted, handed to the next session.
    mutable std::unique_ptr<X11Connection> probe_;
    std::unique_ptr<Session> session_;
    std::vector<InterceptedKey> keys_;
    bool prompt_ = false;
};

}  // namespace qivra::platform
