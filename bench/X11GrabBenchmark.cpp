// How long a grabbed hotkey press holds the keyboard: the engine on the real
// X11 event tap, with a shortcut whose run logs an activity entry and plays
// the feedback sound, while a save of a 10,000-command store has just been
// started. Measured from outside, as a user feels it: a key pressed right
// after the hotkey reaches a window once the tap has answered the grab.
// Against the same key pressed right after a key nobody grabs, in the same
// run. A last series presses the hotkey while the main thread is in a long
// turn (as a big save's snapshot or a window's layout makes one): the tap
// answers from its own thread, so the keyboard must not wait for the turn.
// Runs under scripts/desktop-session.
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/CloudSyncManager.h"
#include "engine/DebugLog.h"
#include "engine/QVEngine.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/SecretStoreFactory.h"
#include "platform/linux/SoundPlayerFactory.h"
#include "platform/linux/X11EventTap.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimJavaScriptRuntime.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedCloudStorage.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace qivra;

constexpr int rounds = 200;
// How long the main thread is kept busy in the last series.
constexpr auto busyTurn = std::chrono::milliseconds(30);

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// 10,000 commands in 2,000 shortcuts, and F5 running a shortcut of no
// commands: its run is the activity entry and the sound.
DataStore benchmarkStore() {
    DataStore store;
    for (std::uint32_t i = 1; i <= 2000; ++i) {
        const EntityID shortcut = store.nextShortcut();
        store.shortcuts.push_back(
            Shortcut{.id = shortcut, .name = "Shortcut " + std::to_string(i)});
        for (int k = 0; k < 5; ++k)
            store.linkAction({store.nextAction(),
                              "Command " + std::to_string(k),
                              "KeyboardShortcut",
                              {{"text", "Hello {{clipboard}} " + std::to_string(i)}}},
                             shortcut);
    }
    const EntityID fired = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = fired, .name = "Fired"});
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 96}}, fired);  // F5
    store.preferences.soundEnabled = true;
    store.preferences.soundFeedback = true;
    return store;
}

// A window of its own that holds the keyboard focus, and XTEST, on a
// connection of the measuring thread.
class Receiver {
public:
    Receiver() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("no X display");
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask);
        XMapWindow(display_, window_);
        XSync(display_, False);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ~Receiver() { XCloseDisplay(display_); }

    // Presses `first` and then Z; the time until Z arrives, in milliseconds.
    double pressThenZ(KeySym first) {
        const KeyCode firstCode = XKeysymToKeycode(display_, first),
                      z = XKeysymToKeycode(display_, XK_z);
        const long long start = monotonicNanoseconds();
        XTestFakeKeyEvent(display_, firstCode, True, CurrentTime);
        XTestFakeKeyEvent(display_, z, True, CurrentTime);
        XTestFakeKeyEvent(display_, z, False, CurrentTime);
        XTestFakeKeyEvent(display_, firstCode, False, CurrentTime);
        XFlush(display_);
        while (true) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == KeyPress && event.xkey.keycode == z)
                return (monotonicNanoseconds() - start) / 1e6;
        }
    }

private:
    Display* display_;
    Window window_ = 0;
};

int run(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    const auto paths = platform::AppPaths::rootedAt(home.path());
    std::filesystem::create_directories(paths.localDataFolder());
    platform::writeFileAtomically(paths.localDataFolder() / "DataStore.json",
                                  Json(benchmarkStore()).dump(2));

    platform::QtEventLoop loop;
    platform::SimulatedCloudStorage storage;
    CloudSyncManager sync(storage, paths, loop);
    platform::InMemoryUserDefaults defaults;
    platform::SimClipboard clipboard(loop);
    platform::SimAlertPresenter alerts(loop);
    platform::X11EventTap tap;
    platform::SimKeySynth keySynth(loop);
    platform::SimPointerSynth pointer(loop);
    platform::SimWorkspace workspace;
    platform::SimAccessibility accessibility;
    const auto sounds = platform::makeSoundPlayer(platform::Backend::Linux);
    const auto secrets = platform::makeSecretStore(platform::Backend::Linux);
    DebugLog debugLog(home.path() / "logs", loop);
    LegacyPlistReader legacyReader;
    LegacyAppDetector legacyDetector(workspace);
    platform::NotificationCenter notifications;
    platform::LinuxScriptHost scripts;
    platform::SimJavaScriptRuntime javaScript;
    const platform::SimProcessRunner processes;
    auto engine =
        QVEngine::create({loop, sync, *secrets, defaults, clipboard, alerts, tap, keySynth,
                          workspace, accessibility, *sounds, debugLog, legacyReader, legacyDetector,
                          notifications, scripts, javaScript, pointer, processes});

    const long long deadline = monotonicNanoseconds() + 10'000'000'000LL;
    while (!*engine->hotkeyMonitoringActive) {
        if (monotonicNanoseconds() > deadline) throw std::runtime_error("the tap did not start");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::vector<double> grabbed, quiet, baseline, busy, busyBaseline;
    std::atomic<bool> failed = false;
    std::thread measuring([&] {
        try {
            Receiver receiver;
            for (int round = 0; round < rounds; ++round) {
                // A save starts on the main thread's queue, then the keys come.
                loop.post([&engine, round] {
                    engine->dataStore.edit([round](DataStore& store) {
                        store.shortcuts.front().name = "Shortcut " + std::to_string(round);
                    });
                    engine->noteDataStoreEdited();
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                grabbed.push_back(receiver.pressThenZ(XK_F5));
                baseline.push_back(receiver.pressThenZ(XK_F6));
                // The run ends, its entry and sound go out, the save lands.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The same press with only the previous run's entry and sound about.
                quiet.push_back(receiver.pressThenZ(XK_F5));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The hotkey, and the same for a key nobody grabs, each while
                // the main thread is in the middle of a long turn.
                for (auto [key, into] :
                     {std::pair{XK_F5, &busy}, std::pair{XK_F6, &busyBaseline}}) {
                    std::atomic<bool> turning = false;
                    loop.post([&turning] {
                        turning = true;
                        const auto end = std::chrono::steady_clock::now() + busyTurn;
                        while (std::chrono::steady_clock::now() < end) {
                        }
                    });
                    while (!turning)
                        std::this_thread::yield();
                    into->push_back(receiver.pressThenZ(key));
                    std::this_thread::sleep_for(busyTurn + std::chrono::milliseconds(10));
                }
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "X11GrabBenchmark: %s\n", error.what());
            failed = true;
        }
        loop.post([] { QCoreApplication::quit(); });
    });
    QCoreApplication::exec();
    measuring.join();
    engine->stop();
    loop.finishWorkers();
    if (failed) return 1;

    std::printf("grabbed hotkey press until the keyboard is free again, %d presses,\n", rounds);
    std::printf("with an activity entry, a sound and a save of 10,000 commands in flight\n");
    std::printf("  grabbed (F5, fires)   median %7.3f ms, p99 %7.3f ms\n", percentile(grabbed, 0.5),
                percentile(grabbed, 0.99));
    std::printf("  the same, no save     median %7.3f ms, p99 %7.3f ms\n", percentile(quiet, 0.5),
                percentile(quiet, 0.99));
    std::printf("  ungrabbed (F6)        median %7.3f ms, p99 %7.3f ms\n",
                percentile(baseline, 0.5), percentile(baseline, 0.99));
    std::printf("while the main thread is in a %d ms turn\n", static_cast<int>(busyTurn.count()));
    std::printf("  grabbed (F5, fires)   median %7.3f ms, p99 %7.3f ms\n", percentile(busy, 0.5),
                percentile(busy, 0.99));
    std::printf("  ungrabbed (F6)        median %7.3f ms, p99 %7.3f ms\n",
                percentile(busyBaseline, 0.5), percentile(busyBaseline, 0.99));
    std::printf("  grab to answer: the difference (goal: p99 under 1 ms)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "X11GrabBenchmark: %s\n", error.what());
        return 1;
    }
}
