// A grabbed hotkey's press to its answer (the text it types reaching a
// field), with the live guide on (the explain listener observing every key,
// the overlay shown and the observation polling) against the guide off, in
// the same run: median of 30 presses each. Goal: at most 1.1× the time
// with the guide off. Runs under scripts/desktop-session.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <X11/keysym.h>
#include "tests/support/MonotonicNanoseconds.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestKeys.h"

namespace {

using namespace qivra;

using testing::monotonicNanoseconds;

// Median milliseconds from a Ctrl+Alt+K press to "x" in the field.
double medianPressToAnswer(const std::string& settings) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    const auto app = desktop.startQivraPro(
        QIVRA_PRO,
        testing::typingStore({.keycode = testing::keyK, .modifiers = testing::commandOption}, "x",
                             false),
        settings);
    testing::XTestKeys user;
    std::vector<double> times;
    for (int round = 0; round < 31; ++round) {
        user.chord({XK_Control_L, XK_a});
        user.chord({XK_BackSpace});
        if (!desktop.textOnce("", 5).empty()) throw std::runtime_error("the field does not clear");
        const long long start = monotonicNanoseconds();
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
        if (desktop.textOnce("x", 5) != "x") throw std::runtime_error("the hotkey typed nothing");
        if (round > 0) times.push_back((desktop.filledAt() - start) / 1e6);  // the first warms up
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const double off = medianPressToAnswer("qvExplainViaQivraHotkeyEnabled=false\n");
    const double on = medianPressToAnswer(
        "qvGuideOverlayEnabled=true\nqvVerbalGuideSpeakUnderPointer=true\n"
        "qvExplainViaQivraHotkeyEnabled=true\n");
    std::printf("grabbed hotkey, press to typed answer (median of 30)\n");
    std::printf("  guide off                          %7.2f ms\n", off);
    std::printf("  explain listener, overlay, polling %7.2f ms  (%.2fx, goal <= 1.1x)\n", on,
                on / off);
    return 0;
}
