// How long a grabbed hotkey press holds the keyboard: the engine on the real
// X11 event tap, with a shortcut whose run logs an activity entry and plays
// the feedback sound, while a save of a 10,000-command store has just been
// started. Two measures: from the press to the moment the tap has answered
// the grab (the keyboard is free again as far as the product can tell), and,
// as a user feels it, until a key pressed right after the hotkey reaches a
// window; the second against the same key pressed right after a key nobody
// grabs, in the same run. A last series presses the hotkey while the main
// thread is in a long turn (as a big save's snapshot or a window's layout
// makes one): the tap answers from its own thread, so the keyboard must not
// wait for the turn. The answer's peer is a bare Xlib client that grabs a
// key of its own and answers at once: what the server and the machine's
// thread wake-ups cost any grabbing program. Runs under
// scripts/desktop-session.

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
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/MonotonicNanoseconds.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "bench/BareGrabClient.h"

namespace {

using namespace qivra;

// Enough presses that a p99 is not one unlucky wake-up.
constexpr int rounds = 500;
// How long the main thread is kept busy in the last series.
constexpr auto busyTurn = std::chrono::milliseconds(30);

using testing::monotonicNanoseconds;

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
    store.preferences->soundEnabled = true;
    store.preferences->soundFeedback = true;
    return store;
}

// The real tap, noting when it has answered the grab of a hotkey press:
// the moment the keyboard is free again as the server sees it.
class AnswerTimingTap final : public platform::EventTap {
public:
    explicit AnswerTimingTap(platform::EventTap& tap) : tap_(tap) {}

    // When the last swallowed press was answered; 0 for none.
    long long answeredAt() const { return answeredAt_; }

    platform::SeamStatus status() const override { return tap_.status(); }
    bool isTrusted() const override { return tap_.isTrusted(); }
    bool isSecureInputEnabled() const override { return tap_.isSecureInputEnabled(); }
    std::int32_t ownProcessId() const override { return tap_.ownProcessId(); }
    bool isTapValid() const override { return tap_.isTapValid(); }
    bool isTapEnabled() const override { return tap_.isTapEnabled(); }
    void stop() override { tap_.stop(); }
    void reenableTap() override { tap_.reenableTap(); }
    void setInterceptedKeys(std::vector<platform::InterceptedKey> keys) override {
        tap_.setInterceptedKeys(std::move(keys));
    }
    void setPromptObservation(bool prompt) override { tap_.setPromptObservation(prompt); }
    bool start(EventHandler onEvent, AnsweredHandler onAnswered,
               DisabledHandler onDisabled) override {
        return tap_.start(
            [this, onEvent = std::move(onEvent)](const platform::KeyEvent& event) {
                const bool swallowed = onEvent(event);
                // Only the handler's thread reads it, in answered below.
                timing_ = swallowed && event.type == platform::KeyEvent::Type::keyDown;
                return swallowed;
            },
            [this, onAnswered = std::move(onAnswered)] {
                if (std::exchange(timing_, false)) answeredAt_ = monotonicNanoseconds();
                if (onAnswered) onAnswered();
            },
            std::move(onDisabled));
    }

private:
    platform::EventTap& tap_;
    bool timing_ = false;
    std::atomic<long long> answeredAt_ = 0;
};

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
    // `pressed` is when the press was sent.
    double pressThenZ(KeySym first, long long* pressed = nullptr) {
        const KeyCode firstCode = XKeysymToKeycode(display_, first),
                      z = XKeysymToKeycode(display_, XK_z);
        const long long start = monotonicNanoseconds();
        if (pressed) *pressed = start;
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
    platform::X11EventTap x11Tap(std::make_shared<platform::OwnKeyEvents>());
    AnswerTimingTap tap(x11Tap);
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
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    auto engine = QVEngine::create(
        {loop,          sync,      *secrets,      defaults, clipboard, alerts,       tap,
         keySynth,      workspace, accessibility, *sounds,  debugLog,  legacyReader, legacyDetector,
         notifications, scripts,   javaScript,    pointer,  processes, keys});

    const long long deadline = monotonicNanoseconds() + 10'000'000'000LL;
    while (!*engine->hotkeyMonitoringActive) {
        if (monotonicNanoseconds() > deadline) throw std::runtime_error("the tap did not start");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::vector<double> grabbed, quiet, bare, baseline, busy, busyBare, busyBaseline;
    // From a grabbed press to the tap's (or the peer's) answer, in each series.
    std::vector<double> grabbedAnswer, quietAnswer, bareAnswer, busyAnswer, busyBareAnswer;
    bench::BareGrabClient peer(XK_F7, 0);
    // The next key can reach its window before the answering thread, past
    // its answer, notes the time: wait for the note.
    const auto untilAnswered = [](const auto& answerer, long long pressed) {
        const long long deadline = monotonicNanoseconds() + 1'000'000'000LL;
        while (answerer.answeredAt() < pressed) {
            if (monotonicNanoseconds() > deadline)
                throw std::runtime_error("a grabbed press went unanswered");
            std::this_thread::yield();
        }
        return (answerer.answeredAt() - pressed) / 1e6;
    };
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
                long long pressed = 0;
                grabbed.push_back(receiver.pressThenZ(XK_F5, &pressed));
                grabbedAnswer.push_back(untilAnswered(tap, pressed));
                baseline.push_back(receiver.pressThenZ(XK_F6));
                // The run ends, its entry and sound go out, the save lands.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The same press with only the previous run's entry and sound about.
                quiet.push_back(receiver.pressThenZ(XK_F5, &pressed));
                quietAnswer.push_back(untilAnswered(tap, pressed));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The peer's key, as quiet.
                bare.push_back(receiver.pressThenZ(XK_F7, &pressed));
                bareAnswer.push_back(untilAnswered(peer, pressed));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The hotkey, the peer's key and a key nobody grabs, each
                // while the main thread is in the middle of a long turn.
                for (auto [key, into] : {std::pair{XK_F5, &busy}, std::pair{XK_F7, &busyBare},
                                         std::pair{XK_F6, &busyBaseline}}) {
                    std::atomic<bool> turning = false;
                    loop.post([&turning] {
                        turning = true;
                        const auto end = std::chrono::steady_clock::now() + busyTurn;
                        while (std::chrono::steady_clock::now() < end) {
                        }
                    });
                    while (!turning)
                        std::this_thread::yield();
                    into->push_back(receiver.pressThenZ(key, &pressed));
                    if (key == XK_F5) busyAnswer.push_back(untilAnswered(tap, pressed));
                    if (key == XK_F7) busyBareAnswer.push_back(untilAnswered(peer, pressed));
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

    const auto row = [](const char* label, const std::vector<double>* answered,
                        const std::vector<double>& next) {
        std::printf("  %-20s", label);
        if (answered)
            std::printf("  median %6.3f  p99 %6.3f", percentile(*answered, 0.5),
                        percentile(*answered, 0.99));
        else
            std::printf("  %-25s", "  (no grab)");
        std::printf("    median %6.3f  p99 %6.3f\n", percentile(next, 0.5), percentile(next, 0.99));
    };
    std::printf(
        "hotkey presses (%d each), in ms: until the tap answered the grab, and until\n"
        "a key pressed right after reached a window\n",
        rounds);
    std::printf("with an activity entry, a sound and a save of 10,000 commands in flight\n");
    std::printf("  %-20s  %-27s    %s\n", "", "press to answer", "press to next key");
    row("grabbed (F5, fires)", &grabbedAnswer, grabbed);
    row("the same, no save", &quietAnswer, quiet);
    row("bare Xlib grab (F7)", &bareAnswer, bare);
    row("ungrabbed (F6)", nullptr, baseline);
    std::printf("while the main thread is in a %d ms turn\n", static_cast<int>(busyTurn.count()));
    row("grabbed (F5, fires)", &busyAnswer, busy);
    row("bare Xlib grab (F7)", &busyBareAnswer, busyBare);
    row("ungrabbed (F6)", nullptr, busyBaseline);
    std::printf(
        "goal: press to answer under 1 ms at p99; the bare client's answer is the floor\n"
        "the server and this machine's thread wake-ups set for any grabbing program\n");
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
