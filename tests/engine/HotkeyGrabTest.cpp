// The engine's hotkey matching on the real X11 event tap, under Xvfb: a
// grabbed press is answered while the main thread is busy, and what it
// starts runs on the main thread once that is free again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/HotkeyManager.h"
#include "engine/HotkeyMatcher.h"
#include "platform/linux/X11EventTap.h"
#include "platform/qt/QtEventLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace qivra {
namespace {

constexpr std::int64_t keyF5 = 96, keyF6 = 97;

// A window of its own that holds the keyboard focus, with the key presses
// it received; XTEST on the same connection. Used by one thread.
class ReceivingWindow {
public:
    ReceivingWindow() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("no X display");
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 60, 60, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | FocusChangeMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        waitFor([&](const XEvent& event) { return event.type == MapNotify; });
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        waitFor([&](const XEvent& event) { return event.type == FocusIn; });
    }
    ~ReceivingWindow() { XCloseDisplay(display_); }

    // Presses and releases `first`, then Z; the keys the window received
    // until Z arrived.
    std::vector<KeySym> typeThenZ(KeySym first) {
        for (KeySym key : {first, KeySym(XK_z)}) {
            const KeyCode code = XKeysymToKeycode(display_, key);
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
            XTestFakeKeyEvent(display_, code, False, CurrentTime);
        }
        XFlush(display_);
        std::vector<KeySym> received;
        waitFor([&](const XEvent& event) {
            if (event.type != KeyPress) return false;
            received.push_back(XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0));
            return received.back() == XK_z;
        });
        return received;
    }

private:
    // Reads events until `done` holds for one; fails after 20 s.
    template <class Done>
    void waitFor(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (done(event)) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        throw std::runtime_error("the window waited in vain");
    }

    Display* display_;
    Window window_ = 0;
};

TEST(HotkeyGrabTest, AGrabbedPressIsAnsweredWhileTheMainThreadIsBusy) {
    testing::QtTestApp<QCoreApplication> app;
    testing::TempFolder root;
    platform::QtEventLoop loop;
    platform::X11EventTap tap;
    DebugLog debugLog(root.path(), loop);
    std::vector<EntityID> fired;
    std::atomic<bool> firedOffTheMainThread = false;
    HotkeyManager manager(tap, loop, loop);
    // F5 runs something; F6 is claimed but has nothing to start.
    HotkeyMatcher matcher(manager, loop, debugLog,
                          {[](EntityID launcher) { return launcher == EntityID(1); },
                           [&](EntityID launcher) {
                               if (!loop.isMainThread()) firedOffTheMainThread = true;
                               fired.push_back(launcher);
                           }});
    matcher.updateLaunchers({{EntityID(1), HotkeyTrigger{.keycode = keyF5}},
                             {EntityID(2), HotkeyTrigger{.keycode = keyF6}}});
    tap.setInterceptedKeys(matcher.index().interceptedKeys());
    // The tap's thread calls the matcher until the manager stops, also when
    // an assertion ends the test early.
    struct StopFirst {
        HotkeyManager& manager;
        ~StopFirst() { manager.stop(); }
    } stopFirst{manager};
    ASSERT_TRUE(manager.start([&](std::int64_t keycode, std::uint64_t flags, bool isKeyUp) {
        return matcher.handleHotkey(keycode, flags, isKeyUp);
    }));
    ReceivingWindow window;

    struct Case {
        KeySym key;
        std::vector<KeySym> received;
        std::vector<EntityID> fired;
    };
    for (const Case& c : std::vector<Case>{{XK_F5, {XK_z}, {EntityID(1)}},
                                           {XK_F6, {XK_F6, XK_z}, {}},
                                           {XK_F7, {XK_F7, XK_z}, {}}}) {
        SCOPED_TRACE(XKeysymToString(c.key));
        fired.clear();
        // The main thread waits here, not in Qt's loop, until the keys
        // reached the window: only a grab answered elsewhere lets them by.
        auto typed = std::async(std::launch::async, [&] { return window.typeThenZ(c.key); });
        ASSERT_EQ(typed.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the keyboard stayed frozen";
        EXPECT_EQ(typed.get(), c.received);
        EXPECT_TRUE(fired.empty()) << "fired before the main thread was free";
        // Released keys reach the matcher too; the last one is Z's.
        testing::waitUntil([&] { return fired.size() >= c.fired.size(); }, 10);
        QCoreApplication::processEvents();
        EXPECT_EQ(fired, c.fired);
    }
    EXPECT_FALSE(firedOffTheMainThread);
}

}  // namespace
}  // namespace qivra
