#include "platform/linux/X11ApplicationWatch.h"

#include <gtest/gtest.h>

#include "tests/support/QtTestApp.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break gtest's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/XvfbServer.h"

namespace qivra::platform {
namespace {

using testing::QtTestApp;

// A display of the test's own where the test keeps _NET_CLIENT_LIST itself,
// as a window manager would.
class Desktop {
public:
    explicit Desktop(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~Desktop() {
        if (display_) XCloseDisplay(display_);
    }
    // Lists one more window, of `pid`.
    void addClient(long pid) {
        const Window window =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        clients_.push_back(window);
        XChangeProperty(display_, DefaultRootWindow(display_),
                        XInternAtom(display_, "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(clients_.data()),
                        static_cast<int>(clients_.size()));
        XFlush(display_);
    }

private:
    Display* display_;
    std::vector<Window> clients_;
};

TEST(X11ApplicationWatchTest, ConnectsAgainWithoutInventingLaunchesOrEnds) {
    QtTestApp<QCoreApplication> app;
    auto server = std::make_unique<testing::XvfbServer>();
    const int number = server->number();
    std::vector<std::string> heard;
    const auto note = [&](const char* kind) {
        return [&heard, kind](std::int32_t pid) {
            heard.push_back(std::string(kind) + " " + std::to_string(pid));
        };
    };
    auto watch =
        X11ApplicationWatch::start(testing::fakeEnvironment({{"DISPLAY", server->display()}}),
                                   {note("activated"), note("launched"), note("terminated")});
    ASSERT_TRUE(watch);
    testing::ChildProcess first({"sleep", "60"}), second({"sleep", "60"});
    const std::string firstPid = std::to_string(first.pid()),
                      secondPid = std::to_string(second.pid());
    auto desktop = std::make_unique<Desktop>(server->display());
    desktop->addClient(first.pid());
    QtTestApp<QCoreApplication>::spinUntil([&] { return heard.size() == 1; });

    desktop.reset();
    server->stop();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    server = std::make_unique<testing::XvfbServer>(number);
    desktop = std::make_unique<Desktop>(server->display());
    // The first program is known already; only the second is new.
    desktop->addClient(first.pid());
    desktop->addClient(second.pid());
    QtTestApp<QCoreApplication>::spinUntil([&] { return heard.size() == 2; });
    first.stop();
    QtTestApp<QCoreApplication>::spinUntil([&] { return heard.size() == 3; });
    EXPECT_EQ(heard, (std::vector<std::string>{"launched " + firstPid, "launched " + secondPid,
                                               "terminated " + firstPid}));
}

}  // namespace
}  // namespace qivra::platform
