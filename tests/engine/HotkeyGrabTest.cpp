// The engine's hotkey matching on the real X11 event tap, under Xvfb: a
// grabbed press is answered while the main thread is busy, and what it
// starts runs on the main thread once that is free again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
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

constexpr std::int64_t keyF5 = 96, keyF6 = 97, keyZ = 6;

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

// The main thread's queue, but posting waits while the gate is shut: work
// posted before the tap answered a grab would keep the keyboard frozen.
class GatedQueue final : public platform::MainQueue {
public:
    explicit GatedQueue(platform::MainQueue& queue) : queue_(queue) {}

    void post(platform::Task task) override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
        lock.unlock();
        queue_.post(std::move(task));
    }
    platform::TaskId postAfter(platform::Duration delay, platform::Task task) override {
        return queue_.postAfter(delay, std::move(task));
    }
    bool cancel(platform::TaskId id) override { return queue_.cancel(id); }
    bool isMainThread() const override { return queue_.isMainThread(); }

    void setOpen(bool open) {
        {
            std::lock_guard lock(mutex_);
            open_ = open;
        }
        changed_.notify_all();
    }

private:
    platform::MainQueue& queue_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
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
    GatedQueue gate(loop);
    // F5 runs something; F6 is claimed but has nothing to start.
    HotkeyMatcher matcher(manager, gate, debugLog,
                          {[] { return std::set<EntityID>{EntityID(1)}; },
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
        GatedQueue& gate;
        ~StopFirst() {
            gate.setOpen(true);
            manager.stop();
        }
    } stopFirst{manager, gate};
    // Each round ends once the tap has answered Z's release; only then may
    // the gate shut again, or the round's last keys would wait behind it.
    std::atomic<bool> lastWasZUp = false;
    std::atomic<int> roundsAnswered = 0;
    ASSERT_TRUE(manager.start(
        [&](std::int64_t keycode, std::uint64_t flags, bool isKeyUp) {
            lastWasZUp = keycode == keyZ && isKeyUp;
            return matcher.handleHotkey(keycode, flags, isKeyUp);
        },
        [&] {
            matcher.postStarted();
            if (lastWasZUp.exchange(false)) ++roundsAnswered;
        }));
    ReceivingWindow window;

    struct Case {
        KeySym key;
        std::vector<KeySym> received;
        std::vector<EntityID> fired;
    };
    const std::vector<Case> cases{
        {XK_F5, {XK_z}, {EntityID(1)}}, {XK_F6, {XK_F6, XK_z}, {}}, {XK_F7, {XK_F7, XK_z}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.key));
        fired.clear();
        // The main thread waits here, not in Qt's loop, until the keys
        // reached the window: only a grab answered elsewhere, before the
        // work it starts is posted, lets them by.
        gate.setOpen(false);
        auto typed = std::async(std::launch::async, [&] { return window.typeThenZ(c.key); });
        ASSERT_EQ(typed.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the keyboard stayed frozen";
        EXPECT_EQ(typed.get(), c.received);
        gate.setOpen(true);
        EXPECT_TRUE(fired.empty()) << "fired before the main thread was free";
        // Released keys reach the matcher too; the last one is Z's.
        testing::waitUntil([&] { return fired.size() >= c.fired.size(); }, 10);
        QCoreApplication::processEvents();
        EXPECT_EQ(fired, c.fired);
        const int round = static_cast<int>(&c - cases.data()) + 1;
        ASSERT_TRUE(testing::waitUntil([&] { return roundsAnswered >= round; }, 10));
    }
    EXPECT_FALSE(firedOffTheMainThread);
}

}  // namespace
}  // namespace qivra
