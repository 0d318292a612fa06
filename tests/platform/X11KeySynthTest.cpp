#include "platform/linux/X11KeySynth.h"

#include "platform/linux/KeySynthFactory.h"
#include "platform/sim/SimKeySynth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/log/SystemLog.h"
#include "platform/text/Graphemes.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/FocusedLineEdit.h"
#include "tests/support/KeyPressWindow.h"
#include "tests/support/QtLoop.h"
// Xlib after gtest: its macros (None, Bool…) break gtest's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/XvfbServer.h"

namespace qivra::platform {
namespace {

// Under Xvfb: a focused window of our own receives what the synthesizer types.
class X11KeySynthTest : public ::testing::Test {
protected:
    using Press = testing::KeyPressWindow::Press;

    X11KeySynthTest() {
        if (!(display = reader.display())) return;
        XSetInputFocus(display, reader.window(), RevertToParent, CurrentTime);
        XSync(display, False);
    }

    std::vector<Press> presses(std::size_t count) { return reader.presses(count); }

    testing::KeyPressWindow reader;
    Display* display = nullptr;
    X11KeySynth synth{std::make_shared<OwnKeyEvents>()};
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
    // fn: no key of its own on X11.
    EXPECT_EQ(synth.post({hid, 63, true, 0, {}}).reason(),
              "This keyboard has no key for key code 63.");

    const auto seen = presses(7);
    const std::vector<Press> expected = {
        {XK_Control_L, 0}, {XK_Shift_L, ControlMask}, {XK_k, ControlMask | ShiftMask},
        {XK_Control_L, 0}, {XK_v, ControlMask},       {XK_eacute, 0},
        {XK_EuroSign, 0},
    };
    EXPECT_EQ(seen, expected);
}

// A real text field translates what the synthesizer types.
class X11KeySynthTypingTest : public ::testing::Test {
protected:
    void type(const std::string& text) {
        const auto bounds = graphemeBoundaries(text);
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            const std::string character = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
            ASSERT_TRUE(synth.post({KeySourceState::privateState, 0, true, 0, character}));
            ASSERT_TRUE(synth.post({KeySourceState::privateState, 0, false, 0, character}));
        }
    }

    testing::QtTestApp<QApplication> app;
    testing::FocusedLineEdit field;
    X11KeySynth synth{std::make_shared<OwnKeyEvents>()};
};

TEST_F(X11KeySynthTypingTest, TypesTextExactlyWhateverTheKeyboardState) {
    const std::string mixed = "Hello, wörld ✓ — ÆØÅ ß €5 ñ Ωμ <>|{}~^`";
    // More characters outside the layout (27) than the keymap has empty
    // codes (19 on Xvfb): each code carries two, typed plain and with Shift.
    // The field reads the keys only after typing ends, with the keymap as it
    // is then, so no code may have been bound anew meanwhile.
    const std::string greek =
        "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.";
    struct Case {
        const char* what;
        const char* command;  // run before typing
        const std::string& text;
    };
    for (const Case& c : std::vector<Case>{
             {"Greek prose, US layout", "setxkbmap -layout us", greek},
             {"US layout", "true", mixed},
             {"German layout", "setxkbmap -layout de", mixed},
             {"Caps Lock on", "setxkbmap -layout us && xdotool key Caps_Lock", mixed},
             {"French layout, Caps Lock still on", "setxkbmap -layout fr", mixed},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(c.command), 0);
        field.clear();
        type(c.text);
        EXPECT_EQ(field.waitFor(c.text), c.text);
    }
}

// Every keymap change makes each client on the display read the keymap
// again: the characters an announced text lacks are bound together, in one
// change, and typing something else than announced still types exactly.
TEST_F(X11KeySynthTypingTest, BindsTheCharactersOfAnAnnouncedTextInOneKeymapChange) {
    ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
    Display* watcher = XOpenDisplay(nullptr);
    ASSERT_NE(watcher, nullptr);
    // The server tells a client of keymap changes once it has read the keymap.
    XKeysymToKeycode(watcher, XK_a);
    // The keymap notices a client was sent since the last call.
    const auto keymapNotices = [&] {
        XSync(watcher, False);
        int notices = 0;
        XEvent event;
        while (XCheckTypedEvent(watcher, MappingNotify, &event))
            ++notices;
        return notices;
    };
    const auto typeInto = [&](const std::string& text) {
        type(text);
        EXPECT_EQ(field.waitFor(text), text);
        field.clear();
    };
    // The core keyboard takes the synthesizer's device's keymap at its
    // first key, a notice of its own.
    typeInto("a");
    keymapNotices();
    // One character the layout lacks, unannounced: one change, however
    // many notices the server sends a client for it.
    typeInto("ω");
    const int oneChange = keymapNotices();
    ASSERT_GT(oneChange, 0);

    const std::string announced = "αβγ δεζ ηθικλ";  // eleven letters outside the layout
    synth.expectText(announced);
    typeInto(announced);
    EXPECT_EQ(keymapNotices(), oneChange);

    synth.expectText("αβγ");
    typeInto("μνξ οπρ στυφχ");
    XCloseDisplay(watcher);
}

// A keymap with one free code (two characters) and a text lacking six: the
// code is bound again in turn, the text still arrives exactly, and the log
// says once why typing is slower. The first key also gives the keyboard the
// synthesizer's device's keymap, someone else's change, which carries the
// code's binding: the code stays ours through it.
TEST_F(X11KeySynthTypingTest, AKeymapShortOfFreeCodesBindsThemInTurnAndSaysSoOnce) {
    ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
    // Every empty code but the first gets a key of its own.
    ASSERT_EQ(std::system("xmodmap -pke | awk '$4 == \"\" {print $2}' | tail -n +2 | "
                          "sed 's/.*/keycode & = F20/' | xmodmap -"),
              0);
    SystemLogCapture log;
    const auto typeAsTheProductDoes = [&](const std::string& text) {
        synth.expectText(text);
        // On a worker, as runs type, while the field reads its keys here.
        testing::runBesideQtLoop([&] {
            type(text);
            return true;
        });
        EXPECT_EQ(field.waitFor(text), text);
        field.clear();
    };
    typeAsTheProductDoes("αβγ δεζ");
    EXPECT_EQ(log.count("too few for the 6 characters outside the keyboard layout"), 1u)
        << ::testing::PrintToString(log.lines());
    typeAsTheProductDoes("ηθι κλμ");
    EXPECT_EQ(log.count("[KeySynth]"), 1u) << ::testing::PrintToString(log.lines());
}

TEST_F(X11KeySynthTypingTest, LetsGoOfHeldKeysAndFreesSpareKeysWhenDestroyed) {
    auto own = std::make_unique<X11KeySynth>(std::make_shared<OwnKeyEvents>());
    ASSERT_TRUE(own->post({KeySourceState::hidSystem, 55, true, 0x100000, {}}));
    ASSERT_TRUE(own->post({KeySourceState::hidSystem, 56, true, 0x120000, {}}));
    ASSERT_TRUE(own->post({KeySourceState::privateState, 0, true, 0, "✓"}));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeySym check = 0xaf3;  // ✓, as the keysym table names it
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    EXPECT_EQ(state.mods, ControlMask | ShiftMask);
    EXPECT_NE(XKeysymToKeycode(display, check), 0);

    own.reset();
    XkbGetState(display, XkbUseCoreKbd, &state);
    EXPECT_EQ(state.mods, 0);
    XCloseDisplay(display);
    display = XOpenDisplay(nullptr);  // a fresh copy of the keymap
    EXPECT_EQ(XKeysymToKeycode(display, check), 0);
    XCloseDisplay(display);
}

TEST(X11KeySynthDisplayTest, TypesOnADisplayThatAppearsAfterStart) {
    // A display number of our own whose server is not there yet.
    testing::XvfbServer held;
    held.stop();
    const int number = held.number();
    X11KeySynth synth(std::make_shared<OwnKeyEvents>(),
                      testing::fakeEnvironment({{"DISPLAY", ":" + std::to_string(number)}}));
    EXPECT_FALSE(synth.status().usable());
    const auto posted = synth.post({KeySourceState::privateState, 0, true, 0, "a"});
    EXPECT_FALSE(posted);
    EXPECT_EQ(posted.reason().rfind("No X display is available", 0), 0u) << posted.reason();
    EXPECT_EQ(posted.reason(), synth.status().message);

    testing::XvfbServer server(number);
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask);
    XMapWindow(display, window);
    XSync(display, False);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // As a command checks before it types: the check connects and sets up.
    ASSERT_TRUE(synth.canCreateSource(KeySourceState::privateState)) << synth.status().message;
    for (const char* character : {"a", "\u00e9"}) {
        EXPECT_TRUE(synth.post({KeySourceState::privateState, 0, true, 0, character}));
        EXPECT_TRUE(synth.post({KeySourceState::privateState, 0, false, 0, character}));
    }
    std::vector<KeySym> typed;
    for (int i = 0; i < 500 && typed.size() < 2; ++i) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) typed.push_back(XLookupKeysym(&event.xkey, 0));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(typed, (std::vector<KeySym>{XK_a, XK_eacute}));
    XCloseDisplay(display);
}

TEST(KeySynthFactoryTest, PicksTheBackend) {
    SystemClock clock;
    const auto ownKeys = std::make_shared<OwnKeyEvents>();
    EXPECT_NE(dynamic_cast<SimKeySynth*>(makeKeySynth(Backend::Simulated, clock, ownKeys).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<X11KeySynth*>(makeKeySynth(Backend::Linux, clock, ownKeys).get()),
              nullptr);
}

}  // namespace
}  // namespace qivra::platform
