// Typing on an X11 desktop: the time from an injected hotkey press to the
// first key qivra-pro types, in turns with a bare Xlib peer that types on a
// hotkey of its own; then 2,000 characters into our own text field
// through the product's key synthesizer, against `xdotool type --delay 0` on
// the same text in the same run. A text field lays its whole line out again
// for every key, which makes it the bound for any typist as the line grows;
// an extra part types the same texts into a window that lays out no line, so
// that the typists themselves are compared. Each typist's line says how busy
// the receiving window's process was meanwhile, and when the typist had sent
// its last key: a typist done long before the window, with the window busy
// throughout, did not set the pace. For ASCII a third typist, one burst of
// plain XTEST keys with no round trip between them, shows the receiver's
// bound: its ratio to xdotool is the most any typist could reach there.
// `x11-typing --hotkey` runs the hotkey's part alone. Runs under
// scripts/desktop-session.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/linux/X11KeySynth.h"
#include "platform/text/Graphemes.h"
#include "tests/support/MonotonicNanoseconds.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break the headers above.
#include <X11/keysym.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "bench/BareGrabClient.h"
#include "tests/support/WindowManagerSync.h"
#include "tests/support/XTestKeys.h"

namespace {

using namespace qivra;

constexpr std::size_t characters = 2000;
constexpr int latencyRounds = 40;

using testing::monotonicNanoseconds;

// `pattern` repeated to `characters` characters.
std::string benchmarkText(const std::string& pattern) {
    std::string text;
    while (platform::graphemeCount(text) < characters)
        text += pattern;
    return platform::graphemePrefix(text, characters);
}

void post(platform::X11KeySynth& synth, std::uint16_t key, std::uint64_t flags) {
    synth.post({platform::KeySourceState::hidSystem, key, true, flags, {}});
    synth.post({platform::KeySourceState::hidSystem, key, false, flags, {}});
}

// Select all, delete; returns once the field is empty and the window
// manager has caught up, and throws when they do not. A field still reading
// the keys (and keymap changes) of the last typist would show it empty
// before it read them, so first a mark is typed and awaited: the field reads
// in order, and once it shows the mark it has read everything sent before.
void clear(platform::X11KeySynth& synth, const testing::FieldDesktop& desktop) {
    synth.post({platform::KeySourceState::privateState, 0, true, 0, "#"});
    const bool marked = testing::eventually([&] { return desktop.text().ends_with('#'); }, 60);
    if (marked) {
        post(synth, 0, 0x100000);  // Command-A: Ctrl+A
        post(synth, 51, 0);        // Delete: BackSpace
    }
    // The window manager reads every keymap change too, at its own pace:
    // the next typist starts once it has caught up with the last one's.
    if (!marked || !desktop.textOnce("", 5).empty() || !testing::windowManagerCaughtUp())
        throw std::runtime_error("the field does not clear");
}

struct Run {
    double seconds = 0;
    bool exact = false;
    std::string seen;         // what the field held at the end
    double receiverBusy = 0;  // the receiving window's CPU time over `seconds`
    double sentSeconds = 0;   // until the typist had sent its last key
};

// Starts typing with `type`, and waits for the field to hold `text`, or to
// stand still once `type` returned: two seconds without a change while the
// window's process was idle. A window working through a backlog of keys can
// show nothing new for longer than that, and has not lost them.
template <class F>
Run timeTyping(const testing::FieldDesktop& desktop, const std::string& text, F type) {
    constexpr long long quietNanoseconds = 2'000'000'000LL;
    constexpr double idleShare = 0.05;  // of the quiet span, a blinking cursor's at most
    const pid_t field = desktop.fieldPid();
    const double cpuBefore = testing::cpuSeconds(field);
    const long long start = monotonicNanoseconds();
    type();
    const double sentSeconds = (monotonicNanoseconds() - start) / 1e9;
    std::string seen = desktop.text();
    long long changed = monotonicNanoseconds(), quietSince = changed;
    double cpuQuietSince = testing::cpuSeconds(field);
    while (seen != text && monotonicNanoseconds() - start < 60 * quietNanoseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const long long now = monotonicNanoseconds();
        if (std::string shown = desktop.text(); shown != seen) {
            seen = std::move(shown);
            changed = quietSince = now;
            cpuQuietSince = testing::cpuSeconds(field);
        } else if (now - quietSince >= quietNanoseconds) {
            const double cpu = testing::cpuSeconds(field);
            if (cpu - cpuQuietSince < idleShare * quietNanoseconds / 1e9) break;
            quietSince = now;  // still busy: another span
            cpuQuietSince = cpu;
        }
    }
    const double seconds = (changed - start) / 1e9;
    return {seconds, seen == text, seen,
            (testing::cpuSeconds(desktop.fieldPid()) - cpuBefore) / seconds, sentSeconds};
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// Types `text` with the synthesizer, character by character as the
// type-text command posts it, the text announced first.
Run typeOurs(platform::X11KeySynth& synth, const testing::FieldDesktop& desktop,
             const std::string& text, std::optional<platform::PostResult>& refused,
             std::size_t& refusedAt) {
    const auto bounds = platform::graphemeBoundaries(text);
    clear(synth, desktop);
    return timeTyping(desktop, text, [&] {
        synth.expectText(text);
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            const std::string character = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
            auto posted =
                synth.post({platform::KeySourceState::privateState, 0, true, 0, character});
            if (posted)
                posted =
                    synth.post({platform::KeySourceState::privateState, 0, false, 0, character});
            if (!posted && !refused) {
                refused = std::move(posted);
                refusedAt = bounds[i];
            }
        }
    });
}

// Every key of `text` (printable ASCII) sent at once on a connection of its
// own, the least any typist can do.
Run typeInOneBurst(platform::X11KeySynth& synth, const testing::FieldDesktop& desktop,
                   const std::string& text) {
    clear(synth, desktop);
    testing::XTestKeys keys;
    return timeTyping(desktop, text, [&] { keys.typeInOneBurst(text); });
}

Run typeXdotool(platform::X11KeySynth& synth, const testing::FieldDesktop& desktop,
                const std::string& text) {
    clear(synth, desktop);
    return timeTyping(desktop, text, [&] {
        // Waited for asleep: a waiting loop would take turns from xdotool.
        testing::ChildProcess({"xdotool", "type", "--delay", "0", text}).wait();
    });
}

// Types `text` with the synthesizer, then with xdotool, and prints both;
// whether ours arrived exactly. The synthesizer is made for the text and gone
// with its spare codes before xdotool types, so that xdotool finds none of
// the characters bound and pays no binding of ours.
bool typeBoth(const testing::FieldDesktop& desktop, const char* label, const std::string& text,
              const char* receiver = "a text field") {
    std::optional<platform::PostResult> refused;  // the first character not posted
    std::size_t refusedAt = 0;
    const Run ours = [&] {
        platform::X11KeySynth synth(std::make_shared<platform::OwnKeyEvents>());
        return typeOurs(synth, desktop, text, refused, refusedAt);
    }();
    // Clears the field on the keymap's own keys.
    platform::X11KeySynth clearing(std::make_shared<platform::OwnKeyEvents>());
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    const std::optional<Run> burst =
        ascii ? std::optional(typeInOneBurst(clearing, desktop, text)) : std::nullopt;
    const Run xdotool = typeXdotool(clearing, desktop, text);
    const double oursRate = characters / ours.seconds, xdotoolRate = characters / xdotool.seconds;
    std::printf("typing %zu characters of %s into %s\n", characters, label, receiver);
    const auto line = [](const char* typist, double rate, const Run& run) {
        std::printf("  %-18s %8.0f chars/s  %-17s  sent in %4.0f ms, receiver busy %3.0f%%\n",
                    typist, rate, run.exact ? "exact" : "LOST OR REORDERED", run.sentSeconds * 1000,
                    run.receiverBusy * 100);
    };
    line("X11KeySynth", oursRate, ours);
    if (burst) line("one XTEST burst", characters / burst->seconds, *burst);
    line("xdotool --delay 0", xdotoolRate, xdotool);
    std::printf("  ratio              %8.2f\n", oursRate / xdotoolRate);
    if (burst)
        std::printf("  bound: the burst's %6.2f\n", characters / burst->seconds / xdotoolRate);
    if (refused) std::printf("  ours refused byte %zu: %s\n", refusedAt, refused->reason().c_str());
    if (!ours.exact) {
        const auto differ =
            std::mismatch(text.begin(), text.end(), ours.seen.begin(), ours.seen.end());
        const auto at = static_cast<std::size_t>(differ.first - text.begin());
        std::printf("  ours first differs at byte %zu: \"%s\"\n", at,
                    ours.seen.substr(at > 20 ? at - 20 : 0, 60).c_str());
    }
    // Only our own losses fail the run; xdotool's are the baseline's to report.
    return ours.exact;
}

struct HotkeyLatencies {
    std::vector<double> ours, bare;  // ms
};

// From each injected Ctrl+Alt+K to the first key qivra-pro types, and from
// each Ctrl+Alt+J to the peer's, in turns, so that both meet the same
// moments of the machine.
HotkeyLatencies hotkeyLatencies(testing::FieldDesktop& desktop) {
    platform::X11KeySynth synth(std::make_shared<platform::OwnKeyEvents>());
    // Ctrl+Alt+K (Command-Option-K) types one character.
    const auto app = desktop.startQivraPro(
        QIVRA_PRO, testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "x", false));
    // The hotkey's peer: the least any program that fires a tap by the
    // product's rules must do before it types x. It lets go of the
    // modifiers the user holds knowing them in advance, where the product
    // asks the server; the product also decides from its launchers, passes
    // the firing to its main thread and a run worker, and checks which
    // window is in front.
    const bench::BareGrabClient peer(XK_j, ControlMask | Mod1Mask, [](Display* display) {
        for (KeySym held : {XK_Control_L, XK_Alt_L})
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, held), False, CurrentTime);
        const KeyCode x = XKeysymToKeycode(display, XK_x);
        XTestFakeKeyEvent(display, x, True, CurrentTime);
        XTestFakeKeyEvent(display, x, False, CurrentTime);
        XFlush(display);
    });
    testing::XTestKeys user;
    const auto latency = [&](KeySym key) {
        clear(synth, desktop);
        user.press(XK_Control_L);
        user.press(XK_Alt_L);
        const long long pressed = monotonicNanoseconds();
        user.press(key);
        user.release(key);
        user.release(XK_Alt_L);
        user.release(XK_Control_L);
        if (desktop.textOnce("x", 10) != "x") throw std::runtime_error("the hotkey typed nothing");
        return (desktop.filledAt() - pressed) / 1e6;
    };
    HotkeyLatencies latencies;
    for (int round = 0; round < latencyRounds; ++round) {
        latencies.ours.push_back(latency(XK_k));
        latencies.bare.push_back(latency(XK_j));
    }
    return latencies;
}

// The texts, each typed by both typists on a desktop of its own, into a
// window of `fieldProgram`'s; true when all of ours arrived exactly. The
// product types first: xdotool binds a key code anew for every character
// outside the keymap, and the window manager reads each of those keymap
// changes, for up to a minute after the window has shown the text. A new
// desktop (window manager, window) for each text, so that no typist pays for
// another's.
bool typeTexts(const char* fieldProgram, const char* receiver) {
    struct Text {
        const char* label;
        const char* pattern;
    };
    static constexpr Text texts[] = {
        {"ASCII prose", "The quick brown fox jumps over the lazy dog, 42 times! "},
        {"prose with ö and ✓ (outside the US keymap)",
         "The quick brown fox jumps over the lazy dög, 42 times! ✓ "},
        {"Greek prose (every letter outside the US keymap)",
         "Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο, 42 φορές! "},
        {"Cyrillic prose (every letter outside the US keymap)",
         "Съешь же ещё этих мягких французских булок, да выпей чаю, 42 раза! "},
        {"Chinese prose (every character outside the US keymap)",
         "敏捷的棕色狐狸跳过了懒狗，四十二次！"},
    };
    bool allExact = true;  // everything we typed arrived, in order
    for (const Text& text : texts) {
        testing::TempFolder home;
        testing::FieldDesktop desktop(home.path(), fieldProgram);
        allExact = typeBoth(desktop, text.label, benchmarkText(text.pattern), receiver) && allExact;
    }
    return allExact;
}

// `hotkeyOnly`: the hotkey's series alone, for a quick look at that path.
int run(bool hotkeyOnly) {
    HotkeyLatencies latencies;
    {
        testing::TempFolder home;
        testing::FieldDesktop desktop(home.path(), QIVRA_TEST_TEXTFIELD);
        latencies = hotkeyLatencies(desktop);
    }
    const bool allExact = hotkeyOnly || typeTexts(QIVRA_TEST_TEXTFIELD, "a text field");
    std::printf("hotkey press to first typed key, %d presses each, in turns\n", latencyRounds);
    const auto row = [](const char* typist, const std::vector<double>& values) {
        std::printf("  %-24s median %.2f ms, p99 %.2f ms\n", typist, percentile(values, 0.5),
                    percentile(values, 0.99));
    };
    row("qivra-pro (Ctrl+Alt+K)", latencies.ours);
    row("bare Xlib peer (Ctrl+Alt+J)", latencies.bare);
    if (hotkeyOnly) return 0;
    std::printf(
        "extra, the typists compared: the same texts into a window that takes keys\n"
        "as a text field does but lays out no line\n");
    return typeTexts(QIVRA_TEST_KEYTEXT, "a window that lays out no line") && allExact ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc > 1 && std::string_view(argv[1]) == "--hotkey");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "X11TypingBenchmark: %s\n", error.what());
        return 1;
    }
}
