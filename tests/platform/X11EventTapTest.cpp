#include "platform/linux/X11EventTap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/X11KeySynth.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/FocusedLineEdit.h"
#include "tests/support/QtTestApp.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"
#include "tests/support/XTestKeys.h"
#include "tests/support/XvfbServer.h"

namespace qivra::platform {
namespace {

using Type = KeyEvent::Type;
using testing::QtTestApp;

constexpr std::int64_t keyK = 40, keyX = 7, keyF5 = 96;
constexpr std::uint64_t command = 0x100000, option = 0x80000, control = 0x40000, shift = 0x20000,
                        function = 0x800000;

// The events a tap reported from its reader thread, read on the main thread.
class SeenEvents {
public:
    void add(const KeyEvent& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    std::vector<KeyEvent> all() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::size_t size() const { return all().size(); }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        answers_.clear();
    }
    // The tap answered the event last reported.
    void answered() {
        std::lock_guard lock(mutex_);
        answers_.push_back(events_.size());
    }
    // How many events had been reported at each answer.
    std::vector<std::size_t> answers() const {
        std::lock_guard lock(mutex_);
        return answers_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<KeyEvent> events_;
    std::vector<std::size_t> answers_;
};

// Under Xvfb: our own focused text field receives what the tap lets through;
// keys come through XTEST as another program would send them.
class X11EventTapTest : public ::testing::Test {
protected:
    void startTap(std::vector<InterceptedKey> claimed,
                  std::function<bool(const KeyEvent&)> swallow) {
        tap.setInterceptedKeys(std::move(claimed));
        ASSERT_TRUE(tap.start(
            [this, swallow](const KeyEvent& event) {
                seen.add(event);
                return swallow(event);
            },
            [this] { seen.answered(); }, [] {}));
    }
    // The key downs and ups the handler saw, as (type, key code).
    std::vector<std::pair<Type, std::int64_t>> keys() const {
        std::vector<std::pair<Type, std::int64_t>> out;
        for (const auto& event : seen.all())
            if (event.type != Type::flagsChanged) out.emplace_back(event.type, event.keyCode);
        return out;
    }
    // Waits until the tap has reported `count` events and answered each:
    // the reader thread reports an event before it answers it.
    void waitForEvents(std::size_t count) {
        QtTestApp<QApplication>::spinUntil([&] { return seen.answers().size() >= count; });
    }

    QtTestApp<QApplication> app;
    testing::FocusedLineEdit field;
    testing::XTestKeys user;
    // Before the tap: its reader thread may still report while it ends.
    SeenEvents seen;
    // The record the tap and this process's synthesizers share.
    const std::shared_ptr<OwnKeyEvents> ownKeys = std::make_shared<OwnKeyEvents>();
    X11EventTap tap{ownKeys};
};

TEST_F(X11EventTapTest, SwallowsOnlyClaimedStrokesTheHandlerConsumes) {
    struct Case {
        const char* what;
        std::vector<InterceptedKey> claimed;
        bool handlerSwallows;
        bool numLockOn;
        std::string fieldHolds;
    };
    const auto always = [](bool answer) { return answer; };
    for (const Case& c : std::vector<Case>{
             {"claimed and consumed", {{keyK, 0}}, true, false, "x"},
             {"claimed with NumLock on", {{keyK, 0}}, true, true, "x"},
             {"claimed but passed on", {{keyK, 0}}, false, false, "kx"},
             {"claimed with other modifiers", {{keyK, command}}, true, false, "kx"},
             {"not claimed", {}, true, false, "kx"},
         }) {
        SCOPED_TRACE(c.what);
        field.clear();
        seen.clear();
        const bool answer = always(c.handlerSwallows);
        startTap(c.claimed, [answer](const KeyEvent& event) {
            return answer && event.type == Type::keyDown && event.keyCode == keyK;
        });
        if (c.numLockOn) user.chord({XK_Num_Lock});
        user.chord({XK_k});
        user.chord({XK_x});
        EXPECT_EQ(field.waitFor(c.fieldHolds), c.fieldHolds);
        // Each stroke reaches the handler once, grabbed or observed.
        waitForEvents(4 + (c.numLockOn ? 2 : 0));
        const std::vector<std::pair<Type, std::int64_t>> expected{
            {Type::keyDown, keyK}, {Type::keyUp, keyK}, {Type::keyDown, keyX}, {Type::keyUp, keyX}};
        EXPECT_EQ(keys(), expected);
        // Each one is answered once, after the handler decided it.
        const auto answers = seen.answers();
        for (std::size_t i = 0; i < answers.size(); ++i)
            EXPECT_EQ(answers[i], i + 1);
        EXPECT_EQ(answers.size(), seen.size());
        if (c.numLockOn) user.chord({XK_Num_Lock});
        tap.stop();
    }
}

TEST_F(X11EventTapTest, ObservedKeysComeInOrderWhicheverWayTheReaderWaits) {
    struct Case {
        const char* what;
        bool promptAtStart;
        // Switched to between the first key and the rest, if at all.
        std::optional<bool> promptLater;
    };
    for (const Case& c : std::vector<Case>{
             {"held back", false, std::nullopt},
             {"prompt", true, std::nullopt},
             {"held back, then prompt", false, true},
             {"prompt, then held back", true, false},
         }) {
        SCOPED_TRACE(c.what);
        field.clear();
        seen.clear();
        tap.setPromptObservation(c.promptAtStart);
        startTap({{keyK, 0}}, [](const KeyEvent& event) { return event.keyCode == keyK; });
        user.chord({XK_x});
        user.chord({XK_j});
        if (c.promptLater) tap.setPromptObservation(*c.promptLater);
        user.chord({XK_k});
        user.chord({XK_x});
        EXPECT_EQ(field.waitFor("xjx"), "xjx");
        waitForEvents(8);
        const std::vector<std::pair<Type, std::int64_t>> expected{
            {Type::keyDown, keyX}, {Type::keyUp, keyX}, {Type::keyDown, 38},   {Type::keyUp, 38},
            {Type::keyDown, keyK}, {Type::keyUp, keyK}, {Type::keyDown, keyX}, {Type::keyUp, keyX}};
        EXPECT_EQ(keys(), expected);
        EXPECT_EQ(seen.answers().size(), seen.size());
        tap.stop();
    }
}

TEST_F(X11EventTapTest, GrabsFollowTheClaimedList) {
    startTap({{keyK, 0}}, [](const KeyEvent& event) { return event.keyCode != keyX; });
    user.chord({XK_k});
    waitForEvents(2);
    tap.setInterceptedKeys({{keyX, 0}});
    user.chord({XK_k});
    user.chord({XK_x});
    EXPECT_EQ(field.waitFor("kx"), "kx");
    waitForEvents(6);
    tap.setInterceptedKeys({{keyX, 0}, {keyK, 0}});
    user.chord({XK_k});
    user.chord({XK_x});
    EXPECT_EQ(field.waitFor("kxx"), "kxx");
}

TEST_F(X11EventTapTest, KeysKeepTheirPlaceWhenTheLayoutChanges) {
    // Key 16 is the key right of T: Y on a US keyboard, Z on a German one.
    startTap({{16, command}}, [](const KeyEvent& event) { return event.keyCode == 16; });
    ASSERT_EQ(std::system("setxkbmap -layout de"), 0);
    user.chord({XK_Control_L, XK_z});
    user.chord({XK_y});
    QtTestApp<QApplication>::spinUntil([&] { return keys().size() >= 4; });
    const std::vector<std::pair<Type, std::int64_t>> expected{
        {Type::keyDown, 16}, {Type::keyUp, 16}, {Type::keyDown, 6}, {Type::keyUp, 6}};
    EXPECT_EQ(keys(), expected);
    EXPECT_EQ(field.waitFor("y"), "y");  // the key left of X, Y on the German layout
}

TEST_F(X11EventTapTest, ReportsModifiersInTheProductsUnits) {
    startTap({{keyK, command | option}, {keyF5, control | shift | function}},
             [](const KeyEvent& event) { return event.type != Type::flagsChanged; });
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_Super_L, XK_Shift_L, XK_F5});
    waitForEvents(12);
    const std::vector<KeyEvent> expected{
        {Type::flagsChanged, 55, command},
        {Type::flagsChanged, 58, command | option},
        {Type::keyDown, keyK, command | option},
        {Type::keyUp, keyK, command | option},
        {Type::flagsChanged, 58, command},
        {Type::flagsChanged, 55, 0},
        {Type::flagsChanged, 59, control},
        {Type::flagsChanged, 56, control | shift},
        {Type::keyDown, keyF5, control | shift | function},
        {Type::keyUp, keyF5, control | shift | function},
        {Type::flagsChanged, 56, control},
        {Type::flagsChanged, 59, 0},
    };
    EXPECT_EQ(seen.all(), expected);
    EXPECT_EQ(field.text(), "");
}

TEST_F(X11EventTapTest, MarksHeldKeysAsRepeatsAndOwnKeysAsOurs) {
    startTap({{keyK, 0}}, [](const KeyEvent& event) { return event.keyCode == keyK; });
    // A held key repeats once the server's repeat delay has passed.
    user.press(XK_k);
    QtTestApp<QApplication>::spinUntil([&] { return seen.size() >= 2; });
    user.release(XK_k);
    user.chord({XK_x});
    QtTestApp<QApplication>::spinUntil(
        [&] { return seen.size() > 0 && seen.all().back().keyCode == keyX; });
    X11KeySynth synth(ownKeys);
    ASSERT_TRUE(synth.post({KeySourceState::hidSystem, keyK, true, 0, {}}));
    ASSERT_TRUE(synth.post({KeySourceState::hidSystem, keyK, false, 0, {}}));
    QtTestApp<QApplication>::spinUntil([&] { return seen.all().back().sourcePid != 0; });
    QtTestApp<QApplication>::spinUntil([&] { return seen.all().back().type == Type::keyUp; });

    using Seen = std::tuple<Type, std::int64_t, bool, bool>;  // + repeat, ours
    std::vector<Seen> observed;
    for (const auto& event : seen.all())
        observed.emplace_back(event.type, event.keyCode, event.isAutoRepeat,
                              event.sourcePid == tap.ownProcessId());
    ASSERT_GE(observed.size(), 7u);
    EXPECT_EQ(observed.front(), Seen(Type::keyDown, keyK, false, false));
    const auto repeats = observed.size() - 6;
    for (std::size_t i = 1; i <= repeats; ++i)
        EXPECT_EQ(observed[i], Seen(Type::keyDown, keyK, true, false));
    const std::vector<Seen> rest{
        {Type::keyUp, keyK, false, false}, {Type::keyDown, keyX, false, false},
        {Type::keyUp, keyX, false, false}, {Type::keyDown, keyK, false, true},
        {Type::keyUp, keyK, false, true},
    };
    EXPECT_EQ(std::vector<Seen>(observed.begin() + 1 + repeats, observed.end()), rest);
    EXPECT_EQ(field.waitFor("x"), "x");
}

TEST_F(X11EventTapTest, KeepsEveryGrabWhileTheServerSwitchesKeyboards) {
    // Twenty hotkeys: Ctrl+Alt with each of the keys 0 to 19.
    std::vector<InterceptedKey> claimed;
    for (std::int64_t key = 0; key < 20; ++key)
        claimed.push_back({key, command | option});
    startTap(claimed, [](const KeyEvent&) { return false; });
    // Another program tries, again and again, to grab the last of them
    // (Ctrl+Alt+1, key 18): it gets it only at a moment the tap let go.
    std::atomic<bool> switching = true;
    std::atomic<int> taken = 0;
    std::thread other([&] {
        const auto connection = X11Connection::open(processEnvironment());
        Display* display = connection->display();
        const Window root = DefaultRootWindow(display);
        const X11KeyTable table(display);
        const auto one = table.keycodeFor(18);
        const auto modifiers = table.modifiersFor(command | option);
        ASSERT_TRUE(one && modifiers);
        while (switching)
            if (connection->checked([&] {
                    XGrabKey(display, *one, *modifiers, root, False, GrabModeAsync, GrabModeAsync);
                }) == Success) {
                ++taken;
                XUngrabKey(display, *one, *modifiers, root);
            }
    });
    // The server gives the core keyboard the keymap of each device as it
    // takes its turn, and announces a new keyboard to every client.
    testing::XTestKeys keyboard("Xvfb keyboard", nullptr);
    for (int turn = 0; turn < 200; ++turn)
        (turn % 2 ? keyboard : user).chord({XK_x});
    waitForEvents(400);
    switching = false;
    other.join();
    EXPECT_EQ(taken, 0);
}

// Adds a keyboard (a master with its XTEST devices) and removes it again.
void addAndRemoveAKeyboard() {
    Display* display = XOpenDisplay(nullptr);
    char name[] = "qivra-test";
    XIAddMasterInfo add{XIAddMaster, name, True, True};
    XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    XSync(display, False);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllMasterDevices, &count);
    for (int i = 0; i < count; ++i)
        if (devices[i].use == XIMasterPointer &&
            std::string(devices[i].name) == "qivra-test pointer") {
            XIRemoveMasterInfo remove{XIRemoveMaster, devices[i].deviceid, XIFloating, 0, 0};
            XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
        }
    XIFreeDeviceInfo(devices);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST_F(X11EventTapTest, RecoversFromWhatHappensWhileAHotkeyIsHeld) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    for (const Case& c : std::vector<Case>{
             {"a keyboard added and removed", addAndRemoveAKeyboard},
             {"a new layout", [] { ASSERT_EQ(std::system("setxkbmap -layout de"), 0); }},
             {"another program grabbing the keyboard",
              [] {
                  Display* display = XOpenDisplay(nullptr);
                  EXPECT_EQ(XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                          GrabModeAsync, CurrentTime),
                            GrabSuccess);
                  XSync(display, False);
                  XCloseDisplay(display);
              }},
         }) {
        SCOPED_TRACE(c.what);
        field.clear();
        seen.clear();
        startTap({{keyK, command | option}},
                 [](const KeyEvent& event) { return event.keyCode == keyK; });
        // Each press once, besides the repeats of the held one.
        const auto presses = [&] {
            const auto all = seen.all();
            return std::count_if(all.begin(), all.end(), [](const KeyEvent& event) {
                return event.type == Type::keyDown && event.keyCode == keyK && !event.isAutoRepeat;
            });
        };
        user.press(XK_Control_L);
        user.press(XK_Alt_L);
        user.press(XK_k);
        QtTestApp<QApplication>::spinUntil([&] { return presses() == 1; });
        c.meanwhile();
        user.release(XK_k);
        user.release(XK_Alt_L);
        user.release(XK_Control_L);
        // The next press is grabbed and swallowed as the first was, and the
        // keyboard is nobody's: other keys reach the field.
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
        user.chord({XK_x});
        EXPECT_EQ(field.waitFor("x"), "x");
        QtTestApp<QApplication>::spinUntil([&] { return presses() >= 2; });
        EXPECT_EQ(presses(), 2);
        ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
        tap.stop();
    }
}

TEST(X11EventTapDisplayTest, WithoutADisplayItIsUntrustedAndSaysWhy) {
    X11EventTap tap(std::make_shared<OwnKeyEvents>(), testing::fakeEnvironment({}));
    EXPECT_FALSE(tap.isTrusted());
    EXPECT_FALSE(tap.status().usable());
    EXPECT_NE(tap.status().message.find("X11 display"), std::string::npos);
    EXPECT_FALSE(tap.start([](const KeyEvent&) { return false; }, {}, [] {}));
    EXPECT_FALSE(tap.isTapValid());
}

TEST(X11EventTapDisplayTest, SurvivesTheDisplayGoingAndConnectsWhenItReturns) {
    QtTestApp<QCoreApplication> app;
    auto server = std::make_unique<testing::XvfbServer>();
    const int number = server->number();
    const auto environment = testing::fakeEnvironment({{"DISPLAY", server->display()}});
    // Made before the tap, so they outlive its reader thread.
    std::atomic<int> disabled = 0;
    SeenEvents seen;
    const auto record = [&](const KeyEvent& event) {
        seen.add(event);
        return true;
    };
    const auto ownKeys = std::make_shared<OwnKeyEvents>();
    X11EventTap tap(ownKeys, environment);
    X11KeySynth synth(ownKeys, environment);
    tap.setInterceptedKeys({{keyK, 0}});
    ASSERT_TRUE(tap.start(record, {}, [&] { ++disabled; }));

    server->stop();
    QtTestApp<QCoreApplication>::spinUntil([&] { return disabled > 0; });
    EXPECT_FALSE(tap.isTapValid());
    EXPECT_FALSE(tap.isTrusted());
    EXPECT_FALSE(synth.post({KeySourceState::hidSystem, keyK, true, 0, {}}));

    server = std::make_unique<testing::XvfbServer>(number);
    EXPECT_TRUE(tap.isTrusted());
    ASSERT_TRUE(tap.start(record, {}, [&] { ++disabled; }));
    testing::XTestKeys user(server->display().c_str());
    user.chord({XK_k});
    QtTestApp<QCoreApplication>::spinUntil([&] { return seen.size() >= 2; });
    EXPECT_EQ(seen.all()[0].keyCode, keyK);
    EXPECT_TRUE(synth.post({KeySourceState::hidSystem, keyK, true, 0, {}}));
    EXPECT_TRUE(synth.post({KeySourceState::hidSystem, keyK, false, 0, {}}));
}

}  // namespace
}  // namespace qivra::platform
