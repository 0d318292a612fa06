#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include <X11/keysym.h>
#include "engine/ProcessMonitor.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/LinuxWorkspace.h"
#include "tests/app/EditorDesktop.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::activeWindowPid;
using testing::visibleWindowNamed;

using Clock = std::chrono::steady_clock;

// The window of `pid` in the window manager's list (wmctrl -lp), or "".
std::string windowOf(pid_t pid) {
    std::istringstream lines(testing::commandOutput("wmctrl -lp"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string window, desktop, owner;
        fields >> window >> desktop >> owner;
        if (owner == std::to_string(pid)) return window;
    }
    return {};
}

bool bringForward(pid_t pid) {
    const std::string window = windowOf(pid);
    return !window.empty() && std::system(("wmctrl -i -a " + window).c_str()) == 0;
}

// A field program's text (TextFieldApp's file: a time line, then the text).
std::string fieldText(const std::filesystem::path& file) {
    const auto contents = platform::readWholeFile(file).value_or("");
    const auto line = contents.find('\n');
    return line == std::string::npos ? "" : contents.substr(line + 1);
}
std::string fieldTextOnce(const std::filesystem::path& file, const std::string& expected) {
    std::string now;
    testing::eventually([&] { return (now = fieldText(file)) == expected; });
    return now;
}

// Our text field installed twice more, as "App A" and "App B".
class TwoApplicationsDesktop : public ::testing::Test {
protected:
    TwoApplicationsDesktop()
        : commandA(desktop.installOtherField("org.qivra.AppA", fileA, "App A")),
          commandB(desktop.installOtherField("org.qivra.AppB", fileB, "App B")) {}

    std::filesystem::path entry(const std::string& id) const {
        return home.path() / "data/applications" / (id + ".desktop");
    }
    platform::Environment environment() const {
        return testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                         {"XDG_DATA_HOME", (home.path() / "data").string()},
                                         {"XDG_DATA_DIRS", "/nonexistent"}});
    }

    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    const std::filesystem::path fileA = home.path() / "a.txt", fileB = home.path() / "b.txt";
    const std::vector<std::string> commandA, commandB;
};

TEST_F(TwoApplicationsDesktop, LaunchesActivationsAndEndsReachTheMonitorByDesktopId) {
    testing::QtTestApp<QCoreApplication> qt;
    platform::LinuxWorkspace workspace("qivra-pro", environment());
    ProcessMonitor monitor(workspace);
    std::vector<std::string> heard;
    monitor.onFrontAppChanged = [&](const auto&, const ProcessMonitor::AppInfo& app) {
        heard.push_back("activated " + app.bundleIdentifier.value_or("?"));
    };
    monitor.onAppLaunched = [&](const ProcessMonitor::AppInfo& app) {
        heard.push_back("launched " + app.bundleIdentifier.value_or("?"));
    };
    monitor.onAppTerminated = [&](const ProcessMonitor::AppInfo& app) {
        heard.push_back("terminated " + app.bundleIdentifier.value_or("?"));
    };
    monitor.start();
    const auto heardOf = [&](const std::string& what) {
        return testing::eventually(
            [&] { return std::find(heard.begin(), heard.end(), what) != heard.end(); });
    };

    auto appA = std::make_unique<testing::ChildProcess>(commandA);
    testing::ChildProcess appB(commandB);
    EXPECT_TRUE(heardOf("launched org.qivra.AppA"));
    EXPECT_TRUE(heardOf("launched org.qivra.AppB"));
    ASSERT_TRUE(testing::eventually([&] { return bringForward(appA->pid()); }));
    EXPECT_TRUE(heardOf("activated org.qivra.AppA"));
    EXPECT_TRUE(monitor.isAppRunning(entry("org.qivra.AppA").string()));
    appA.reset();  // ended
    EXPECT_TRUE(heardOf("terminated org.qivra.AppA"));
    EXPECT_FALSE(monitor.isAppRunning(entry("org.qivra.AppA").string()));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "terminated org.qivra.AppA"), 1);
    monitor.stop();
}

TEST_F(TwoApplicationsDesktop, APaletteFloatsOverItsApplicationAndTypesIntoIt) {
    constexpr std::int64_t keyQ = 12;
    DataStore store;
    Context inA;
    inA.id = EntityID(1);
    inA.name = "In App A";
    inA.contextType = ContextType::appActivated;
    inA.applicationPath = entry("org.qivra.AppA").string();
    store.contexts = {inA};
    store.actions = {{EntityID(7), "Tick", "KeyboardShortcut", {{"text", "palette ✓"}}},
                     {EntityID(8), "Word", "KeyboardShortcut", {{"text", "hotkey"}}}};
    Palette palette;
    palette.id = EntityID(3);
    palette.name = "A tools";
    palette.titleOutside = false;
    palette.outsideTransparency = 0;
    palette.contexts = {{EntityID(1)}};
    palette.items = {{PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, 7}}};
    store.palettes = {palette};
    // Q alone types a word, but only with App A in front.
    store.launchers = {{EntityID(2), HotkeyTrigger{.keycode = keyQ, .modifiers = 0}}};
    Shortcut word{.id = EntityID(4), .name = "Word"};
    word.actions = {{EntityID(8)}};
    word.launchers = {{EntityID(2)}};
    word.contexts = {{EntityID(1)}};
    store.shortcuts = {word};

    testing::ChildProcess appA(commandA), appB(commandB);
    ASSERT_TRUE(testing::eventually(
        [&] { return std::filesystem::exists(fileA) && std::filesystem::exists(fileB); }));
    ASSERT_TRUE(testing::eventually([&] { return bringForward(appB.pid()); }));
    // Xvfb has no GPU: Qt Quick's first OpenGL window through llvmpipe alone
    // takes about half a second here, so the product draws in software.
    setenv("QT_QUICK_BACKEND", "software", 1);
    auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    EXPECT_EQ(visibleWindowNamed("A tools"), "") << "App B is in front";

    // The user brings App A forward: its palette appears at once (within a
    // second on a quiet machine; the bound leaves room for a loaded one, and
    // still tells a prompt context change from a slow poll).
    ASSERT_TRUE(bringForward(appA.pid()));
    ASSERT_TRUE(testing::eventually([&] { return activeWindowPid() == appA.pid(); }));
    const auto shownFrom = Clock::now();
    std::string palette_;
    ASSERT_TRUE(testing::eventually([&] {
        return !(palette_ = visibleWindowNamed("A tools")).empty();
    })) << app->activityLog();
    EXPECT_LT(Clock::now() - shownFrom, std::chrono::seconds(3));

    // A click on its button types into App A, which stays in front.
    auto at = testing::windowGeometry(palette_);
    const std::string x = std::to_string(at["X"] + 16), y = std::to_string(at["Y"] + 22 + 16);
    ASSERT_EQ(std::system(("xdotool mousemove --sync " + x + " " + y).c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    EXPECT_EQ(fieldTextOnce(fileA, "palette ✓"), "palette ✓") << app->activityLog();
    EXPECT_EQ(activeWindowPid(), appA.pid());

    // The limited hotkey types in App A and reaches App B untouched.
    testing::XTestKeys user;
    user.chord({XK_q});
    EXPECT_EQ(fieldTextOnce(fileA, "palette ✓hotkey"), "palette ✓hotkey");
    ASSERT_TRUE(bringForward(appB.pid()));
    ASSERT_TRUE(testing::eventually([&] { return activeWindowPid() == appB.pid(); }));
    EXPECT_TRUE(testing::eventually([&] { return visibleWindowNamed("A tools").empty(); }))
        << "with App B in front the palette is gone";
    user.chord({XK_q});
    EXPECT_EQ(fieldTextOnce(fileB, "q"), "q");
}

}  // namespace
}  // namespace qivra
