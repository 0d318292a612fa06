#include "platform/linux/AtspiAccessibility.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AccessibilityBus.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

extern char** environ;

namespace qivra::platform {
namespace {

// Started again as a child with QIVRA_ATSPI_PROBE set, this program is the
// application under test: one accessible window titled "Probe Window". No
// window manager runs, so the window takes the input focus itself and is
// active as soon as it is shown.
const bool probeChild = [] {
    if (!std::getenv("QIVRA_ATSPI_PROBE")) return false;
    int argc = 1;
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Probe Window");
    window.show();
    window.activateWindow();
    std::exit(app.exec());
}();

pid_t spawn(std::vector<std::string> args, std::vector<std::string> extraEnvironment = {}) {
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (auto& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    auto argv = pointers(args);
    auto envp = pointers(environment);
    pid_t pid = 0;
    posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
    return pid;
}

void end(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Polls `ready` for up to five seconds.
bool eventually(bool (*ready)()) {
    for (int i = 0; i < 100; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool busHasOwner() {
    return std::system(
               "dbus-send --session --print-reply --dest=org.freedesktop.DBus "
               "/org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner "
               "string:org.a11y.Bus >/dev/null 2>&1") == 0;
}

TEST(AtspiAccessibility, ReadsTheTitleOfAnApplicationsActiveWindow) {
    const pid_t launcher = spawn({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
                                 {"GSETTINGS_BACKEND=memory"});
    ASSERT_TRUE(eventually(busHasOwner));
    // The bus is usable once assistive technologies are on, as a desktop's
    // accessibility switch turns them on.
    const auto off = AtspiAccessibility().status();
    EXPECT_FALSE(off.usable());
    EXPECT_TRUE(off.message.starts_with("Assistive technologies are turned off")) << off.message;
    ASSERT_EQ(std::system("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                          "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
                          "string:IsEnabled variant:boolean:true >/dev/null 2>&1"),
              0);

    const pid_t probe =
        spawn({"/proc/self/exe"}, {"QIVRA_ATSPI_PROBE=1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                                   "QT_QPA_PLATFORM=xcb", "QT_ACCESSIBILITY=1"});
    AtspiAccessibility accessibility;
    EXPECT_TRUE(accessibility.status().usable());
    EXPECT_TRUE(accessibility.requestPermission().usable()) << "nothing to ask on a running bus";
    std::optional<std::string> title;
    for (int i = 0; i < 200 && title != "Probe Window"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        title = accessibility.focusedWindowTitle(probe);
    }
    EXPECT_EQ(title, "Probe Window");
    EXPECT_EQ(accessibility.focusedWindowTitle(launcher), std::nullopt);

    // A worker's call to a stopped application waits out the time-out; the
    // status asked meanwhile answers at once, from what was found last.
    kill(probe, SIGSTOP);
    std::atomic<bool> answered = false;
    std::chrono::steady_clock::duration callTook{};
    std::thread worker([&] {
        const auto start = std::chrono::steady_clock::now();
        (void)accessibility.focusedWindowTitle(probe);
        callTook = std::chrono::steady_clock::now() - start;
        answered = true;
    });
    int askedMeanwhile = 0;
    std::chrono::steady_clock::duration longestAsk{};
    while (!answered) {
        const auto start = std::chrono::steady_clock::now();
        const bool usable = accessibility.status().usable();
        const auto took = std::chrono::steady_clock::now() - start;
        if (answered) break;
        EXPECT_TRUE(usable);
        ++askedMeanwhile;
        longestAsk = std::max(longestAsk, took);
    }
    worker.join();
    kill(probe, SIGCONT);
    EXPECT_GE(callTook, std::chrono::milliseconds(AtspiAccessibility::callTimeoutMs / 2))
        << "the call waited on the stopped application";
    EXPECT_GT(askedMeanwhile, 0);
    EXPECT_LT(longestAsk, std::chrono::milliseconds(100));

    end(probe);
    end(launcher);
}

// A GTK application answers libatspi over a direct connection, which
// libatspi hands to GLib's default context, the one Qt's loop runs on the
// main thread. Reads made while that loop runs, as a plugin's worker makes
// them, must each get their answer: none may be taken by the main thread
// and leave its call to wait out the time-out.
TEST(AtspiAccessibility, ReadsAGtkApplicationWhileTheMainLoopRuns) {
    const testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.ready());
    const testing::TempFolder folder;
    const testing::ChildProcess gtk({qivra::testing::inBuildTree(QIVRA_TEST_GTK_CONTROLS),
                                     (folder.path() / "controls.json").string()});
    AtspiAccessibility accessibility;
    const auto menuBar = [&] {
        const AXValue bar =
            accessibility.attribute(accessibility.applicationElement(gtk.pid()), "AXMenuBar");
        const auto* element = std::get_if<AXElement>(&bar);
        return element && *element;
    };
    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        shown = menuBar();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(shown);

    // Qt's loop runs here, on GLib's default context, as in the program.
    const testing::QtTestApp<QCoreApplication> app;
    constexpr int reads = 100;
    const auto [found, longest] = testing::runBesideQtLoop([&] {
        int answered = 0;
        std::chrono::steady_clock::duration slowest{};
        for (int i = 0; i < reads; ++i) {
            const auto start = std::chrono::steady_clock::now();
            answered += menuBar() ? 1 : 0;
            slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        }
        return std::make_pair(answered, slowest);
    });
    EXPECT_EQ(found, reads);
    EXPECT_LT(longest, std::chrono::milliseconds(AtspiAccessibility::callTimeoutMs / 2))
        << "a read waited out the time-out: its answer was taken on the main thread";
}

}  // namespace
}  // namespace qivra::platform
