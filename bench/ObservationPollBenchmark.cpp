// One poll of the cross-application observation centre (trust, screen and
// the element under the pointer with its path, window and frame, published
// on the main thread) against one fresh name read of the same element over
// the accessibility bus, in the same run, on the Save button of our controls
// application (tests/support/ControlsApp.cpp) under openbox. Prints the
// medians and their ratio; the goal is a poll within 40 reads. Runs under
// scripts/desktop-session.
#include <QCoreApplication>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "bench/ControlsSaveButton.h"
#include "bench/Timing.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/LinuxObservation.h"

namespace {

using namespace qivra;

constexpr int rounds = 31;
constexpr double goal = 40;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bench::ControlsDesktop controlsDesktop({"0", "0", "bench-secret"});
    if (!controlsDesktop.ready()) return 1;
    const testing::ChildProcess& controls = *controlsDesktop.controls;
    const auto save = bench::saveButtonOf(controlsDesktop);
    if (!save) return 1;
    const platform::ScreenPoint at{static_cast<double>(save->x), static_cast<double>(save->y)};

    testing::LinuxObservation desktop(controlsDesktop.folder.path());
    auto& centre = desktop.centre;
    auto& atspi = desktop.accessibility;
    desktop.pointer.post({platform::PointerEvent::Kind::move, at});

    const auto poll = [&] {
        const int before = centre.pollsCompleted();
        centre.refresh();
        while (centre.pollsCompleted() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    for (int i = 0;
         i < 100 && !(*centre.observation && centre.observation->value().title == "Save"); ++i)
        poll();
    if (!*centre.observation || centre.observation->value().title != "Save") {
        std::fprintf(stderr, "the centre never observed Save\n");
        return 1;
    }
    const platform::AXElement button =
        atspi.elementAtPoint(atspi.applicationElement(controls.pid()), at, std::nullopt);

    std::vector<double> polls, reads;
    for (int round = 0; round < rounds; ++round) {
        polls.push_back(bench::secondsOf(poll));
        reads.push_back(bench::secondsOf([&] { (void)atspi.attribute(button, "AXTitle"); }));
    }
    const double pollMedian = bench::median(polls), readMedian = bench::median(reads);
    std::printf("observation poll: %.2f ms median of %d (%s)\n", pollMedian * 1e3, rounds,
                centre.observation->value().shortSummary().c_str());
    std::printf("one fresh name read of the same element: %.3f ms median\n", readMedian * 1e3);
    std::printf("ratio: %.1f reads per poll (goal: within %.0f)\n", pollMedian / readMedian, goal);
    return 0;
}
