#pragma once

#include <memory>

#include "platform/Environment.h"
#include "platform/input/GlobalInputSource.h"

namespace qivra::platform {

class X11Connection;

// The desktop listener of an X11 display: XInput 2.2 raw key and button
// events on the root window, which every client may hear without taking
// them, on a connection of its own read on Qt's loop of the main thread.
// Raw events carry no place: a press's is where the pointer is when the
// press is read (XIQueryPointer), a moment after it. what a key types from the
// keymap's current group through XKB, the flags as X11KeyTable maps them
// (Ctrl is Command, Super is Control, Alt is Option). Raw events also tell
// of input to this process's own windows: a click over a window whose
// _NET_WM_PID is ours, and a key while the focus is in one, is dropped.
class X11GlobalInputSource final : public GlobalInputSource {
public:
    explicit X11GlobalInputSource(Environment environment = processEnvironment());
    ~X11GlobalInputSource() override;

    SeamStatus status() const override;
    // In a Wayland session: only XWayland's windows are heard.
    std::string limitation() const override;
    bool start(Handler handler) override;
    void stop() override;

private:
    class Session;

    const Environment environment_;
    std::unique_ptr<Session> session_;
};

}  // namespace qivra::platform
