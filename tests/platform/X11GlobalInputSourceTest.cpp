#include "platform/linux/X11GlobalInputSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "tests/support/FakeEnvironment.h"
#include "tests/support/QtTestApp.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/support/XTestKeys.h"
#include "tests/support/XvfbServer.h"

namespace qivra::platform {
namespace {

using Kind = GlobalInput::Kind;
using testing::QtTestApp;

constexpr std::uint16_t keyA = 0, keyS = 1, keyReturn = 36;
constexpr std::uint64_t command = 0x100000, control = 0x40000, shift = 0x20000;

// One mapped window on the test's display, claimed by the process `pid`
// through _NET_WM_PID, as a window manager's client would be.
class ClientWindow {
public:
    ClientWindow(Display* display, long pid, int x, int y) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 100, 100, 0, 0, 0);
        XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        XMapRaised(display, window_);
        XSync(display, False);
    }
    ~ClientWindow() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    void focus() {
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_ = 0;
};

// A display of the test's own without a window manager: the focus starts
// at the pointer's root, so keys go to no window of this process.
class X11GlobalInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(source.start([this](const GlobalInput& input) { heard.push_back(input); }));
    }
    void TearDown() override {
        source.stop();
        XCloseDisplay(display);
    }
    // Waits until `count` inputs were heard.
    void waitFor(std::size_t count) {
        QtTestApp<QCoreApplication>::spinUntil([&] { return heard.size() >= count; });
    }

    QtTestApp<QCoreApplication> app;
    testing::XvfbServer server;
    Display* display = nullptr;
    testing::XTestKeys user{server.display().c_str()};
    std::vector<GlobalInput> heard;
    X11GlobalInputSource source{testing::fakeEnvironment({{"DISPLAY", server.display()}})};
};

TEST_F(X11GlobalInputSourceTest, KeysCarryTheProductsCodesFlagsAndWhatTheyType) {
    struct Case {
        const char* what;
        std::vector<KeySym> chord;
        std::uint16_t keyCode;
        std::uint64_t flags;
        std::string characters, ignoringModifiers;
    };
    for (const Case& c : std::vector<Case>{
             {"plain", {XK_a}, keyA, 0, "a", "a"},
             {"Shift", {XK_Shift_L, XK_a}, keyA, shift, "A", "a"},
             {"Ctrl is Command", {XK_Control_L, XK_a}, keyA, command, "a", "a"},
             {"Super is Control", {XK_Super_L, XK_a}, keyA, control, "a", "a"},
             {"Ctrl+Shift", {XK_Control_L, XK_Shift_L, XK_s}, keyS, command | shift, "S", "s"},
             {"Return", {XK_Return}, keyReturn, 0, "\r", "\r"},
         }) {
        SCOPED_TRACE(c.what);
        heard.clear();
        for (KeySym key : c.chord)
            user.press(key);
        for (auto key = c.chord.rbegin(); key != c.chord.rend(); ++key)
            user.release(*key);
        waitFor(1);
        ASSERT_EQ(heard.size(), 1u) << "modifier presses are not input of their own";
        EXPECT_EQ(heard[0].kind, Kind::keyDown);
        EXPECT_EQ(heard[0].keyCode, c.keyCode);
        EXPECT_EQ(heard[0].flags, c.flags);
        EXPECT_EQ(heard[0].characters, c.characters);
        EXPECT_EQ(heard[0].charactersIgnoringModifiers, c.ignoringModifiers);
    }
}

TEST_F(X11GlobalInputSourceTest, ButtonsTellWhereAndWhichWheelTicksScroll) {
    // The place is where the pointer is when the press is read: each click
    // is heard before the pointer moves on.
    user.click(40, 50);
    waitFor(1);
    user.click(70, 80, 3);
    user.click(70, 80, 4);
    user.click(70, 80, 2);
    waitFor(4);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].kind, Kind::buttonDown);
    EXPECT_EQ(heard[0].button, GlobalInput::Button::left);
    EXPECT_EQ(heard[0].position, (ScreenPoint{40, 50}));
    EXPECT_EQ(heard[1].button, GlobalInput::Button::right);
    EXPECT_EQ(heard[1].position, (ScreenPoint{70, 80}));
    EXPECT_EQ(heard[2].kind, Kind::scroll);
    EXPECT_EQ(heard[3].kind, Kind::buttonDown);
    EXPECT_EQ(heard[3].button, GlobalInput::Button::other);
}

TEST_F(X11GlobalInputSourceTest, InputToThisProcesssWindowsIsLeftOut) {
    ClientWindow own(display, getpid(), 200, 200);
    ClientWindow other(display, 1, 400, 200);
    // A click over ours is dropped: the key pressed after it, with the
    // pointer still there, is heard first.
    user.click(250, 250);
    user.chord({XK_z});
    waitFor(1);
    user.click(450, 250);
    waitFor(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].characters, "z");
    EXPECT_EQ(heard[1].position, (ScreenPoint{450, 250}));

    // A key while ours has the focus is dropped: the click after it, over
    // no window, is heard first.
    heard.clear();
    own.focus();
    user.chord({XK_x});
    user.click(10, 10);
    waitFor(1);
    other.focus();
    user.chord({XK_y});
    waitFor(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].kind, Kind::buttonDown);
    EXPECT_EQ(heard[1].characters, "y");
}

TEST_F(X11GlobalInputSourceTest, NothingIsHeardOnceStopped) {
    source.stop();
    user.chord({XK_q});
    // A second listener hears the key, so it has been delivered.
    std::vector<GlobalInput> later;
    X11GlobalInputSource second(testing::fakeEnvironment({{"DISPLAY", server.display()}}));
    ASSERT_TRUE(second.start([&](const GlobalInput& input) { later.push_back(input); }));
    user.chord({XK_w});
    QtTestApp<QCoreApplication>::spinUntil([&] { return !later.empty(); });
    EXPECT_TRUE(heard.empty());
}

TEST(X11GlobalInputSourceDisplayTest, WithoutADisplayItIsUnavailableAndSaysSo) {
    X11GlobalInputSource source(testing::fakeEnvironment({}));
    EXPECT_FALSE(source.status().available);
    EXPECT_EQ(source.status().message, "Recording needs an X11 session.");
    EXPECT_FALSE(source.start([](const GlobalInput&) {}));
    EXPECT_EQ(source.limitation(), "");
    X11GlobalInputSource wayland(testing::fakeEnvironment({{"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_FALSE(wayland.status().available);
    EXPECT_EQ(wayland.status().message,
              "Recording needs an X11 display: this is a Wayland session without X11 access "
              "(DISPLAY is not set).");
}

// A Wayland session names what a recording cannot hear, whichever variable says so.
TEST_F(X11GlobalInputSourceTest, AWaylandSessionNamesWhatCannotBeHeard) {
    EXPECT_EQ(source.limitation(), "");
    const std::string limit =
        "This is a Wayland session: only what you do in X11 (XWayland) windows can be recorded.";
    for (const auto& variable : std::vector<std::pair<std::string, std::string>>{
             {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}) {
        X11GlobalInputSource wayland(
            testing::fakeEnvironment({{"DISPLAY", server.display()}, variable}));
        EXPECT_TRUE(wayland.status().available) << "XWayland's windows are still heard";
        EXPECT_EQ(wayland.limitation(), limit) << variable.first;
    }
}

}  // namespace
}  // namespace qivra::platform
