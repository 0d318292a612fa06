#include "platform/linux/LinuxWorkspace.h"

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool…) break gtest's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "tests/support/FakeEnvironment.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace qivra::platform {
namespace {

// Under Xvfb with openbox: our own windows stand in for applications.
class LinuxWorkspaceTest : public ::testing::Test {
protected:
    LinuxWorkspaceTest() {
        const char* args[] = {"openbox", nullptr};
        posix_spawnp(&openbox, "openbox", nullptr, nullptr, const_cast<char**>(args), environ);
        std::filesystem::create_directories(folder / "data/applications");
        std::ofstream(folder / "data/applications/org.example.Probe.desktop")
            << "[Desktop Entry]\nType=Application\nName=Probe Tool\nExec=probe %U\n"
               "StartupWMClass=QivraProbe\n";
        display = XOpenDisplay(nullptr);
    }
    ~LinuxWorkspaceTest() override {
        if (display) XCloseDisplay(display);
        kill(openbox, SIGTERM);
        waitpid(openbox, nullptr, 0);
    }

    Window openWindow(const char* windowClass, long pid, bool skipTaskbar) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
        XClassHint hint{const_cast<char*>("probe"), const_cast<char*>(windowClass)};
        XSetClassHint(display, window, &hint);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        if (skipTaskbar) {
            Atom state = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
            XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM,
                            32, PropModeReplace, reinterpret_cast<unsigned char*>(&state), 1);
        }
        XMapWindow(display, window);
        XFlush(display);
        return window;
    }

    template <class F>
    bool eventually(F condition) {
        for (int i = 0; i < 100; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    pid_t openbox = 0;
    testing::TempFolder folder;
    Display* display = nullptr;
    LinuxWorkspace workspace{
        "qivra-pro", testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                               {"HOME", folder.path().string()},
                                               {"XDG_DATA_HOME", (folder / "data").string()},
                                               {"XDG_DATA_DIRS", (folder / "none").string()}})};
};

TEST_F(LinuxWorkspaceTest, ListsWindowedProgramsWithTheirDesktopEntries) {
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(workspace.status().usable());
    const auto self = static_cast<std::int32_t>(getpid());
    openWindow("TrayThing", openbox, true);
    const Window probe = openWindow("QivraProbe", self, false);

    std::vector<RunningApplication> applications;
    ASSERT_TRUE(eventually([&] {
        applications = workspace.runningApplications();
        return applications.size() == 2;
    }));
    const auto& tray = applications[0].pid == openbox ? applications[0] : applications[1];
    const auto& mine = applications[0].pid == self ? applications[0] : applications[1];
    EXPECT_EQ(tray.activationPolicy, ActivationPolicy::Accessory);
    EXPECT_EQ(tray.localizedName, "TrayThing");
    EXPECT_EQ(tray.bundleIdentifier, std::nullopt);
    EXPECT_EQ(mine.activationPolicy, ActivationPolicy::Regular);
    EXPECT_EQ(mine.bundleIdentifier, "org.example.Probe");
    EXPECT_EQ(mine.localizedName, "Probe Tool");
    EXPECT_EQ(mine.bundlePath, (folder / "data/applications/org.example.Probe.desktop").string());
    EXPECT_FALSE(mine.terminated);

    XSetInputFocus(display, probe, RevertToParent, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a pager's request: always honoured
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    EXPECT_TRUE(eventually([&] {
        auto front = workspace.frontmostApplication();
        return front && front->pid == self;
    }));
}

}  // namespace
}  // namespace qivra::platform
