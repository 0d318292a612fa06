#pragma once

#include <string>

#include "models/commands/PluginResult.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/time/EventLoop.h"
#include "platform/windows/WindowServer.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// Acting on another application's elements the way a user would: bringing
// its application forward and clicking the middle of an element (checking
// that the click landed), or typing text into whatever has the focus.
//
// Threads: call these on a worker. Every accessibility and workspace call
// hops to the main thread for that step alone; the pauses between steps
// sleep the worker, so the main thread is never held for them.
class ElementActions {
public:
    static constexpr const char* clickFailed = "Could not click that element.";
    // Pauses, in seconds.
    static constexpr double beforeDown = 0.03;
    static constexpr double beforeUp = 0.04;
    static constexpr double afterRaise = 0.15;
    static constexpr double afterClick = 0.05;
    // The element at the point and its ancestors compared in a hit test.
    static constexpr int hitTestDepth = 8;

    // `windows`, when given, tells which window a click reached; without
    // it the landing check asks the element's application alone.
    ElementActions(platform::EventLoop& loop, platform::Accessibility& accessibility,
                   platform::Workspace& workspace, platform::PointerSynth& pointer,
                   platform::KeySynth& keys, const platform::WindowServer* windows);

    // One left click at `point`: move, down, up.
    PluginResult postClick(platform::ScreenPoint point, const std::stop_token& stop);
    // Whether the element at `point`, or one of its first seven ancestors,
    // is `element`: in the window of its application that the click there
    // reached, not in one the pointer passes through (an overlay).
    bool clickLanded(const platform::AXElement& element, platform::ScreenPoint point);
    // Brings the element's application forward, raises its window and
    // clicks its centre (also pressing it when the click landed elsewhere);
    // an element without a frame is pressed instead.
    PluginResult clickElement(const platform::AXElement& element, const std::stop_token& stop);
    // Types `text` into the focused element, one user-perceived character
    // per key down and up, from the private key state; a character that
    // cannot be typed is skipped, and the first such failure returned.
    platform::PostResult typeUnicodeText(const std::string& text);
    // Command-A (Ctrl+A here) from the private key state: select all.
    platform::PostResult selectAll();
    // Sleeps the worker; false when the run was stopped.
    bool pause(double seconds, const std::stop_token& stop);

    // A step on the main thread (inline when already there): the
    // workspace's actions. Accessibility is asked from the worker itself.
    template <class F>
    auto onMain(F step) {
        return loop_.callOnMain(step);
    }

    platform::Accessibility& accessibility() { return accessibility_; }

private:
    platform::EventLoop& loop_;
    platform::Accessibility& accessibility_;
    platform::Workspace& workspace_;
    platform::PointerSynth& pointer_;
    platform::KeySynth& keys_;
    const platform::WindowServer* windows_;
};

}  // namespace qivra::plugins
