#include "platform/linux/LinuxWorkspace.h"

#include <gtest/gtest.h>

#include "tests/support/QtTestApp.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break gtest's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "platform/linux/DesktopApplicationCatalog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtLoop.h"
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
        kill(openbox, SIGCONT);  // a test that stopped it and failed
        kill(openbox, SIGTERM);
        waitpid(openbox, nullptr, 0);
    }

    // A window of `pid`, of class `windowClass` unless that is null.
    Window openWindow(const char* windowClass, long pid, bool skipTaskbar) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
        XClassHint hint{const_cast<char*>("probe"), const_cast<char*>(windowClass)};
        if (windowClass) XSetClassHint(display, window, &hint);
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

    // The window in _NET_ACTIVE_WINDOW, 0 for none.
    Window activeWindow() const {
        Atom type;
        int format;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        Window active = 0;
        if (XGetWindowProperty(display, DefaultRootWindow(display),
                               XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
            data && count == 1)
            active = *reinterpret_cast<Window*>(data);
        if (data) XFree(data);
        return active;
    }

    // Whether `condition` comes to hold within the desktop tier's bound,
    // openbox woken before each check as a desktop's next event would (see
    // Openbox::wake): most of these wait for it to manage a new window.
    template <class F>
    bool eventually(F condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!testing::Openbox::woken(condition)()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    Environment environment() const {
        return testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                         {"HOME", folder.path().string()},
                                         {"XDG_DATA_HOME", (folder / "data").string()},
                                         {"XDG_DATA_DIRS", (folder / "none").string()}});
    }
    static std::string executable(pid_t pid) {
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe").string();
    }

    pid_t openbox = 0;
    testing::TempFolder folder;
    Display* display = nullptr;
    LinuxWorkspace workspace{"qivra-pro", environment()};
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
    EXPECT_EQ(tray.bundleIdentifier, "TrayThing");
    EXPECT_EQ(tray.bundlePath, executable(openbox));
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

TEST_F(LinuxWorkspaceTest, ActivatesAnApplicationByPid) {
    ASSERT_NE(display, nullptr);
    const auto self = static_cast<std::int32_t>(getpid());
    openWindow("QivraProbe", self, false);
    openWindow("Other", openbox, false);
    ASSERT_TRUE(eventually([&] { return workspace.runningApplications().size() == 2; }));

    EXPECT_FALSE(workspace.activate(self + 100000));
    for (auto pid : {static_cast<std::int32_t>(openbox), self}) {
        ASSERT_TRUE(workspace.activate(pid));
        EXPECT_TRUE(eventually([&] {
            auto front = workspace.frontmostApplication();
            return front && front->pid == pid;
        }));
    }
}

// Whether the window in front is ours is asked before every typed key: it
// must follow each activation, and a window whose process changes while it
// stays in front, never an answer from before.
TEST_F(LinuxWorkspaceTest, TellsWhetherItsOwnWindowIsInFront) {
    ASSERT_NE(display, nullptr);
    long self = getpid();
    long other = openbox;
    const Window own = openWindow("QivraProbe", self, false);
    const Window foreign = openWindow("Other", other, false);
    // No _NET_WM_PID: known by its class alone, which is not ours.
    const Window pidless =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 50, 50, 0, 0, 0);
    XMapWindow(display, pidless);
    XFlush(display);
    ASSERT_TRUE(eventually([&] { return workspace.runningApplications().size() == 2; }));

    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const auto setPid = [&](Window window, long& pid) {
        XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        XSync(display, False);
    };
    struct Step {
        const char* what;
        Window front;
        bool ours;
        std::function<void()> before = {};
    };
    const std::vector<Step> steps{
        {"own window", own, true},
        {"own window again", own, true},
        {"another program's window", foreign, false},
        {"another program's window again", foreign, false},
        {"own window after another's", own, true},
        {"a window without a process", pidless, false},
        {"own window after one without a process", own, true},
        {"own window, now naming another process", own, false, [&] { setPid(own, other); }},
        {"the same window, ours again", own, true, [&] { setPid(own, self); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) step.before();
        if (activeWindow() != step.front) {
            ASSERT_TRUE(workspace.activateWindow(step.front));
            ASSERT_TRUE(eventually([&] { return activeWindow() == step.front; }));
        }
        EXPECT_EQ(workspace.ownWindowInFront(), std::optional<bool>(step.ours));
        // The same answer when the question was sent ahead.
        workspace.prepareOwnWindowInFront();
        EXPECT_EQ(workspace.ownWindowInFront(), std::optional<bool>(step.ours));
    }
}

// A question sent ahead is answered as it was when sent, for a moment: the
// window in front as a run that types started. Later, or once answered, the
// question is asked anew.
TEST_F(LinuxWorkspaceTest, AFrontWindowQuestionSentAheadHoldsForAMoment) {
    ASSERT_NE(display, nullptr);
    struct HandClock final : MonotonicClock {
        MonotonicTime time;
        MonotonicTime now() const override { return time; }
    } clock;
    const LinuxWorkspace asking("qivra-pro", environment(), clock);
    const Window own = openWindow("QivraProbe", getpid(), false);
    const Window foreign = openWindow("Other", openbox, false);
    ASSERT_TRUE(eventually([&] { return workspace.runningApplications().size() == 2; }));
    const auto bringToFront = [&](Window window) {
        ASSERT_TRUE(workspace.activateWindow(window));
        ASSERT_TRUE(eventually([&] { return activeWindow() == window; }));
    };
    const struct {
        const char* what;
        Duration age;
        bool ours;
    } cases[] = {
        {"asked at once", {}, true},
        {"asked within its life", LinuxWorkspace::preparedQuestionLife, true},
        {"asked after its life", LinuxWorkspace::preparedQuestionLife + seconds(0.001), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bringToFront(own);
        asking.prepareOwnWindowInFront();
        bringToFront(foreign);
        clock.time += std::chrono::duration_cast<std::chrono::steady_clock::duration>(c.age);
        EXPECT_EQ(asking.ownWindowInFront(), std::optional<bool>(c.ours));
        // Answered once: the next question is asked anew.
        EXPECT_EQ(asking.ownWindowInFront(), std::optional<bool>(false));
    }
}

// A move or an activation is answered once the window manager has applied
// it, however long it is busy first; a window that goes away meanwhile, or
// an id of no window, fails without waiting.
TEST_F(LinuxWorkspaceTest, WindowRequestsAreAnsweredWhenTheWindowManagerAppliesThem) {
    ASSERT_NE(display, nullptr);
    const auto self = static_cast<std::int32_t>(getpid());
    EXPECT_FALSE(workspace.activateWindow(0x3fffffff));
    EXPECT_FALSE(workspace.moveResizeWindow(0x3fffffff, ScreenPoint{0, 0}, std::nullopt));
    struct Case {
        const char* name;
        bool activation;  // else a move
        bool windowCloses;
    };
    for (const Case& row : {Case{"a move", false, false}, Case{"an activation", true, false},
                            Case{"a move of a closing window", false, true},
                            Case{"an activation of a closing window", true, true}}) {
        SCOPED_TRACE(row.name);
        const Window target = openWindow("QivraProbe", self, false);
        const Window other = openWindow("Other", self, false);
        ASSERT_TRUE(eventually(
            [&] { return workspace.managedWindow(target) && workspace.managedWindow(other); }));
        ASSERT_TRUE(workspace.activateWindow(other));
        const ScreenPoint place{300, 200};
        kill(openbox, SIGSTOP);
        auto answer = std::async(std::launch::async, [&] {
            return row.activation ? workspace.activateWindow(target)
                                  : workspace.moveResizeWindow(target, place, std::nullopt);
        });
        if (row.windowCloses) {
            XDestroyWindow(display, target);
            XFlush(display);
            EXPECT_EQ(answer.wait_for(LinuxWorkspace::appliedWait / 2), std::future_status::ready);
            EXPECT_FALSE(answer.get());
            kill(openbox, SIGCONT);
        } else {
            EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(1500)), std::future_status::timeout)
                << "waits while the window manager is busy";
            kill(openbox, SIGCONT);
            testing::Openbox::wake();
            EXPECT_TRUE(answer.get());
            const auto window = workspace.managedWindow(target);
            ASSERT_TRUE(window);
            if (row.activation)
                EXPECT_TRUE(window->active);
            else
                EXPECT_EQ((std::pair{window->frame.x, window->frame.y}),
                          (std::pair{place.x, place.y}));
            XDestroyWindow(display, target);
        }
        XDestroyWindow(display, other);
        XFlush(display);
    }
}

TEST_F(LinuxWorkspaceTest, TellsObserversOfLaunchesActivationsAndEnds) {
    ASSERT_NE(display, nullptr);
    testing::QtTestApp<QCoreApplication> app;
    LinuxWorkspace watching("qivra-pro", environment());
    std::vector<std::pair<ApplicationEvent::Kind, std::int32_t>> heard;
    std::optional<RunningApplication> ended;
    const auto token = watching.addApplicationObserver([&](const ApplicationEvent& event) {
        heard.emplace_back(event.kind, event.application.pid);
        if (event.kind == ApplicationEvent::Kind::Terminated) ended = event.application;
    });
    using Kind = ApplicationEvent::Kind;
    const auto heardOf = [&](Kind kind, std::int32_t pid) {
        return std::find(heard.begin(), heard.end(), std::make_pair(kind, pid)) != heard.end();
    };
    testing::ChildProcess probe({"sleep", "60"});
    const auto pid = static_cast<std::int32_t>(probe.pid());
    const Window window = openWindow("QivraProbe", pid, false);
    testing::QtTestApp<QCoreApplication>::spinUntil([&] { return heardOf(Kind::Launched, pid); });
    ASSERT_TRUE(watching.activate(pid));
    testing::QtTestApp<QCoreApplication>::spinUntil([&] { return heardOf(Kind::Activated, pid); });
    // Hidden when its one window is iconified; shown again when mapped.
    ASSERT_TRUE(watching.hide(pid));
    EXPECT_TRUE(eventually([&] {
        const auto mine = watching.application(pid);
        return mine && mine->hidden;
    }));
    ASSERT_TRUE(watching.unhide(pid));
    EXPECT_TRUE(eventually([&] {
        const auto mine = watching.application(pid);
        return mine && !mine->hidden;
    }));
    // A closed window is no end: the process still runs.
    XDestroyWindow(display, window);
    XFlush(display);
    EXPECT_TRUE(eventually([&] { return !watching.application(pid); }));
    testing::runQtLoopFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(heardOf(Kind::Terminated, pid));
    probe.stop();
    testing::QtTestApp<QCoreApplication>::spinUntil([&] { return heardOf(Kind::Terminated, pid); });
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->bundleIdentifier, "org.example.Probe") << "named as it was while it ran";
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                            [&](const auto& event) { return event.second == pid; }),
              3);
    watching.removeApplicationObserver(token);
}

TEST_F(LinuxWorkspaceTest, WindowsWithoutAPidOrAnEntryInventNothing) {
    ASSERT_NE(display, nullptr);
    testing::QtTestApp<QCoreApplication> app;
    LinuxWorkspace watching("qivra-pro", environment());
    std::vector<std::pair<ApplicationEvent::Kind, std::int32_t>> heard;
    const auto token = watching.addApplicationObserver([&](const ApplicationEvent& event) {
        if (event.kind != ApplicationEvent::Kind::Activated)
            heard.emplace_back(event.kind, event.application.pid);
    });
    // No _NET_WM_PID at all, then the pid of no process.
    const Window pidless =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 50, 50, 0, 0, 0);
    XMapWindow(display, pidless);
    openWindow("Ghost", 0x3fffffff, false);
    testing::ChildProcess unlisted({"sleep", "60"});
    openWindow("NoEntry", unlisted.pid(), false);
    testing::QtTestApp<QCoreApplication>::spinUntil([&] { return !heard.empty(); });
    testing::runQtLoopFor(std::chrono::milliseconds(200));
    EXPECT_EQ(heard, (std::vector<std::pair<ApplicationEvent::Kind, std::int32_t>>{
                         {ApplicationEvent::Kind::Launched, unlisted.pid()}}));
    watching.removeApplicationObserver(token);
}

// The front window that names no process of ours is still the front
// application: by its class (matched to an entry's StartupWMClass), else
// unknown — never the application that was in front before it. Observers
// hear each such activation.
TEST_F(LinuxWorkspaceTest, TheFrontWindowWithoutAPidIsItsOwnApplication) {
    ASSERT_NE(display, nullptr);
    testing::QtTestApp<QCoreApplication> app;
    LinuxWorkspace watching("qivra-pro", environment());
    std::vector<RunningApplication> activated;
    const auto token = watching.addApplicationObserver([&](const ApplicationEvent& event) {
        if (event.kind == ApplicationEvent::Kind::Activated) activated.push_back(event.application);
    });
    const auto self = static_cast<std::int32_t>(getpid());
    const Window known = openWindow("QivraProbe", self, false);
    // A window of class "Xedit" and none, each without _NET_WM_PID; one of
    // class "Scratch" whose pid is no process; one named after an entry's
    // StartupWMClass.
    const auto pidless = [&](const char* windowClass) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 50, 50, 0, 0, 0);
        XClassHint hint{const_cast<char*>("instance"), const_cast<char*>(windowClass)};
        if (windowClass) XSetClassHint(display, window, &hint);
        XMapWindow(display, window);
        XFlush(display);
        return window;
    };
    const Window xedit = pidless("Xedit");
    const Window nameless = pidless(nullptr);
    const Window entryClass = pidless("QivraProbe");
    const Window stale = openWindow("Scratch", 0x3fffffff, false);
    // A pid of another user's process (made when the tests run as root).
    std::optional<testing::ChildProcess> foreign;
    if (getuid() == 0) {
        foreign.emplace(std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534",
                                                 "--clear-groups", "sleep", "60"});
        ASSERT_TRUE(eventually([&] {
            struct stat info {};
            return ::stat(("/proc/" + std::to_string(foreign->pid())).c_str(), &info) == 0 &&
                   info.st_uid == 65534;
        }));
    }
    const Window foreignWindow = openWindow("Foreign", foreign ? foreign->pid() : 0, false);
    // Asked again until it is in front: openbox ignores the request for a
    // window it does not manage yet.
    const auto bringForward = [&](Window window) {
        return eventually([&] {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2;
            XSendEvent(display, DefaultRootWindow(display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
            XFlush(display);
            return activeWindow() == window;
        });
    };
    struct Case {
        Window window;
        std::optional<std::string> identifier, name, path;
    };
    const std::string probeEntry =
        (folder / "data/applications/org.example.Probe.desktop").string();
    for (const Case& expected : {Case{xedit, "Xedit", "Xedit", std::nullopt},
                                 Case{known, "org.example.Probe", "Probe Tool", probeEntry},
                                 Case{nameless, std::nullopt, std::nullopt, std::nullopt},
                                 Case{known, "org.example.Probe", "Probe Tool", probeEntry},
                                 Case{stale, "Scratch", "Scratch", std::nullopt},
                                 Case{foreignWindow, "Foreign", "Foreign", std::nullopt},
                                 Case{entryClass, "org.example.Probe", "Probe Tool", probeEntry}}) {
        SCOPED_TRACE(expected.identifier.value_or("(unknown)"));
        const std::size_t before = activated.size();
        ASSERT_TRUE(bringForward(expected.window));
        const auto front = watching.frontmostApplication();
        EXPECT_EQ(front->bundleIdentifier, expected.identifier);
        EXPECT_EQ(front->localizedName, expected.name);
        EXPECT_EQ(front->bundlePath, expected.path);
        EXPECT_TRUE(front->active);
        // Observers hear it named the same way.
        const std::int32_t pid = expected.window == known ? self : 0;
        testing::QtTestApp<QCoreApplication>::spinUntil([&] {
            return activated.size() > before &&
                   activated.back().bundleIdentifier == expected.identifier &&
                   activated.back().pid == pid;
        });
    }
    // Listed are the programs of ours alone.
    const auto listed = watching.runningApplications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().pid, self);
    watching.removeApplicationObserver(token);
}

TEST_F(LinuxWorkspaceTest, KnowsProgramsWithoutAnEntryAndReadsNewEntries) {
    ASSERT_NE(display, nullptr);
    testing::QtTestApp<QCoreApplication> app;
    LinuxWorkspace watching("qivra-pro", environment());
    testing::ChildProcess sleeper({"sleep", "60"});
    openWindow("Scratchpad", openbox, false);
    openWindow(nullptr, sleeper.pid(), false);
    openWindow("Unlisted", getpid(), false);
    const auto byPid = [&](pid_t pid) {
        for (auto& application : watching.runningApplications())
            if (application.pid == pid) return std::optional(application);
        return std::optional<RunningApplication>();
    };
    ASSERT_TRUE(eventually([&] { return watching.runningApplications().size() == 3; }));
    const auto scratchpad = byPid(openbox), classless = byPid(sleeper.pid());
    ASSERT_TRUE(scratchpad && classless);
    // The window's class, else the executable's name; the executable's path.
    EXPECT_EQ(scratchpad->bundleIdentifier, "Scratchpad");
    EXPECT_EQ(scratchpad->localizedName, "Scratchpad");
    EXPECT_EQ(scratchpad->bundlePath, executable(openbox));
    EXPECT_EQ(classless->bundleIdentifier, "sleep");
    EXPECT_EQ(classless->bundlePath, executable(sleeper.pid()));
    EXPECT_EQ(byPid(getpid())->bundleIdentifier, "qivra-pro") << "this product stays itself";

    // An entry installed later is read once its folder changes.
    std::ofstream(folder / "data/applications/org.example.Scratch.desktop")
        << "[Desktop Entry]\nType=Application\nName=Scratch Pad\nExec=scratch\n"
           "StartupWMClass=Scratchpad\n";
    testing::QtTestApp<QCoreApplication>::spinUntil(
        [&] { return byPid(openbox)->bundleIdentifier == "org.example.Scratch"; });
    EXPECT_EQ(byPid(openbox)->bundlePath,
              (folder / "data/applications/org.example.Scratch.desktop").string());
}

// A document opens in the application the user's mimeapps.list names for
// its type (here one that copies it), as an absolute path; a type nobody
// opens is refused.
TEST_F(LinuxWorkspaceTest, OpensDocumentsWithTheDefaultApplicationOfTheirType) {
    std::ofstream(folder / "data/applications/org.example.Reader.desktop")
        << "[Desktop Entry]\nType=Application\nName=Reader\nExec=/bin/cp %f "
        << (folder / "opened.txt").string() << "\n";
    std::filesystem::create_directories(folder / ".config");
    std::ofstream(folder / ".config/mimeapps.list")
        << "[Default Applications]\ntext/plain=org.example.Reader.desktop\n";
    std::filesystem::create_directories(folder / "my docs");
    std::ofstream(folder / "my docs/-notes.txt") << "the notes";
    std::ofstream(folder / "blob.qivraunknown") << std::string("\x01\x02\x03\x00", 4);

    LinuxWorkspace opening("qivra-pro", environment());
    EXPECT_TRUE(opening.openURL("file://" + (folder / "my%20docs/-notes.txt").string()));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folder / "opened.txt"); }));
    EXPECT_TRUE(eventually([&] {
        std::ifstream in(folder / "opened.txt");
        std::string text;
        std::getline(in, text);
        return text == "the notes";
    }));
    EXPECT_FALSE(opening.openURL("file://" + (folder / "blob.qivraunknown").string()));
    EXPECT_FALSE(opening.openURL("file://relative/path.txt"));
}

// A terminal program (Terminal=true) starts inside the user's terminal, which
// GIO finds (xterm here); a NoDisplay helper is known but never listed.
TEST_F(LinuxWorkspaceTest, ATerminalProgramOpensInATerminalAndHelpersAreNotListed) {
    const auto script = folder / "top.sh";
    std::ofstream(script) << "#!/bin/sh\ncat /proc/$PPID/comm > '" << (folder / "parent").string()
                          << ".new'\nmv '" << (folder / "parent").string() << ".new' '"
                          << (folder / "parent").string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Installed system-wide: in the folder XDG_DATA_DIRS names.
    const auto applications = folder / "none/applications";
    std::filesystem::create_directories(applications);
    std::ofstream(applications / "org.example.Top.desktop")
        << "[Desktop Entry]\nType=Application\nName=Top Monitor\nTerminal=true\nExec="
        << script.string() << "\n";
    std::ofstream(applications / "org.example.Helper.desktop")
        << "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\nExec=true\n";

    std::vector<std::string> listed;
    for (const auto& application : DesktopApplicationCatalog(environment()).installedApplications())
        listed.push_back(application.name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Probe Tool", "Top Monitor"}));
    EXPECT_EQ(workspace.displayName((applications / "org.example.Helper.desktop").string()),
              "Helper");

    ASSERT_TRUE(workspace.openApplication((applications / "org.example.Top.desktop").string(), {}));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folder / "parent"); }));
    std::ifstream parent(folder / "parent");
    std::string name;
    std::getline(parent, name);
    EXPECT_EQ(name, "xterm");
}

}  // namespace
}  // namespace qivra::platform
