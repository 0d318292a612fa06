#include "platform/linux/X11KeySynth.h"

#include "platform/linux/KeySynthFactory.h"
#include "platform/sim/SimKeySynth.h"

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool…) break gtest's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

namespace qivra::platform {
namespace {

// Under Xvfb: a focused window of our own receives what the synthesizer types.
class X11KeySynthTest : public ::testing::Test {
protected:
    X11KeySynthTest() {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display, window, KeyPressMask | ExposureMask);
        XMapWindow(display, window);
        XSync(display, False);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    ~X11KeySynthTest() override {
        if (display) XCloseDisplay(display);
    }

    struct Press {
        KeySym keysym;
        unsigned int state;
        bool operator==(const Press&) const = default;
    };

    // The key presses that arrive until `count` are in (or 5 s pass).
    std::vector<Press> presses(std::size_t count) {
        std::vector<Press> seen;
        for (int i = 0; i < 500 && seen.size() < count; ++i) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type != KeyPress) continue;
                const unsigned int state = event.xkey.state & (ShiftMask | ControlMask | Mod4Mask);
                // The key's own symbol, at the level its state picks for letters.
                seen.push_back({XLookupKeysym(&event.xkey, 0), state});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return seen;
    }

    Display* display = nullptr;
    Window window = 0;
    X11KeySynth synth;
};

TEST_F(X11KeySynthTest, PressesKeysWithTheirModifiersAndTypesText) {
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(synth.status().usable()) << synth.status().message;
    const auto hid = KeySourceState::hidSystem;
    // Command-Shift-K the way the key shortcut command sends it.
    for (const SynthesizedKeyEvent& event : std::vector<SynthesizedKeyEvent>{
             {hid, 55, true, 0x100000, {}},
             {hid, 56, true, 0x120000, {}},
             {hid, 40, true, 0x120000, {}},
             {hid, 40, false, 0x120000, {}},
             {hid, 56, false, 0x100000, {}},
             {hid, 55, false, 0, {}},
         })
        ASSERT_TRUE(synth.post(event));
    // Command-V carried by its flag alone, as pasting sends it.
    const auto own = KeySourceState::privateState;
    ASSERT_TRUE(synth.post({own, 9, true, 0x100000, {}}));
    ASSERT_TRUE(synth.post({own, 9, false, 0x100000, {}}));
    // Characters outside the keyboard map, read by us only afterwards.
    for (const char* character : {"\u00e9", "\u20ac"}) {
        ASSERT_TRUE(synth.post({own, 0, true, 0, character}));
        ASSERT_TRUE(synth.post({own, 0, false, 0, character}));
    }
    EXPECT_FALSE(synth.post({hid, 10, true, 0, {}}));  // no key of its own on this layout

    const auto seen = presses(7);
    const std::vector<Press> expected = {
        {XK_Control_L, 0}, {XK_Shift_L, ControlMask}, {XK_k, ControlMask | ShiftMask},
        {XK_Control_L, 0}, {XK_v, ControlMask},       {XK_eacute, 0},
        {0x10020ac, 0},  // the Unicode keysym of €
    };
    EXPECT_EQ(seen, expected);
}

TEST(KeySynthFactoryTest, PicksTheBackend) {
    SystemClock clock;
    EXPECT_NE(dynamic_cast<SimKeySynth*>(makeKeySynth(Backend::Simulated, clock).get()), nullptr);
    EXPECT_NE(dynamic_cast<X11KeySynth*>(makeKeySynth(Backend::Linux, clock).get()), nullptr);
}

}  // namespace
}  // namespace qivra::platform
