// Window moves and clicks on an X11 desktop against the tools a person would
// script them with, in the same run: 200 relative moves of the controls'
// window (tests/support/ControlsApp.cpp) by the window command against
// `wmctrl -i -r ID -e 1,X,Y,-1,-1` to the same places, each timed until the
// window manager reports the window's new frame; and 200 clicks on its click
// counter in one mouse command (a millisecond's pause after each) against
// `xdotool mousemove X Y click 1` run 200 times, timed until the counter
// shows them all. Prints the medians of three rounds, the clicks counted and
// the machine's load. Runs under scripts/desktop-session.
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/ControlsDesktop.h"
#include "bench/Timing.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11PointerSynth.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtScreen.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/ui-elements/ElementSearch.h"
#include "plugins/apps-windows-ui/windows/WindowPlugin.h"
#include "tests/support/QtLoop.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;
using testing::waitUntil;

constexpr int moves = 200;
constexpr int clicks = 200;
constexpr int rounds = 3;

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Runs a tool to its end; whether it succeeded.
bool runTool(const std::vector<std::string>& argv) {
    testing::ChildProcess tool(argv);
    const int status = tool.wait();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits, without Qt's loop, until `done` holds or ten seconds pass.
template <class F>
bool pollUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
        if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::ControlsDesktop desktop;
    if (!desktop.ready()) return 1;
    const auto state = desktop.stateFile();
    const testing::ChildProcess& controls = *desktop.controls;
    const auto counted = [&] {
        std::ifstream in(state);
        const auto json = nlohmann::json::parse(in, nullptr, false);
        return json.is_object() ? json.value("clicks", -1) : -1;
    };

    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace;
    platform::AtspiAccessibility accessibility(&workspace);
    platform::X11PointerSynth pointer;
    platform::QtScreen screen;
    plugins::FrontApplicationRecord record;
    plugins::WindowPlugin windows(loop, accessibility, workspace, record, pointer, &screen);
    plugins::MousePlugin mouse(loop, accessibility, workspace, record, pointer, &screen);
    const auto frame = [&]() -> std::optional<platform::ScreenRect> {
        const auto listed = workspace.windows(controls.pid());
        if (listed.empty()) return std::nullopt;
        return listed.front().frame;
    };
    std::uint64_t window = 0;
    if (!waitUntil([&] {
            const auto front = workspace.frontmostApplication();
            const auto listed = workspace.windows(controls.pid());
            if (front && front->pid == controls.pid() && !listed.empty())
                window = listed.front().id;
            return window != 0 && counted() == 0 &&
                   accessibility.applicationElement(controls.pid()) != nullptr;
        })) {
        std::fprintf(stderr, "the controls did not come to the front\n");
        return 1;
    }
    const auto at = [&](double x, double y) {
        return [&, x, y] {
            const auto now = frame();
            return now && now->x == x && now->y == y;
        };
    };
    // The places every round visits, from (100, 100) on.
    std::vector<std::pair<double, double>> places;
    for (int move = 0; move < moves; ++move)
        places.emplace_back(100 + (move % 10) * 20, 100 + (move % 7) * 15);
    const auto home = [&] {
        runTool({"wmctrl", "-i", "-r", std::to_string(window), "-e", "1,100,100,-1,-1"});
        return pollUntil(at(100, 100));
    };

    std::vector<double> ours, wmctrl;
    for (int round = 0; round < rounds; ++round) {
        if (!home()) return 1;
        bool lost = false;
        ours.push_back(bench::secondsOf([&] {
            double x = 100, y = 100;
            for (const auto& [toX, toY] : places) {
                const auto moved = testing::runBesideQtLoop([&, dx = toX - x, dy = toY - y] {
                    return windows.execute({{"actionType", 9}, {"x", dx}, {"y", dy}}, {});
                });
                x = toX;
                y = toY;
                if (!moved.isSuccess() || !pollUntil(at(x, y))) lost = true;
            }
        }));
        if (!home()) return 1;
        wmctrl.push_back(bench::secondsOf([&] {
            for (const auto& [toX, toY] : places) {
                const std::string place = "1," + std::to_string(static_cast<int>(toX)) + "," +
                                          std::to_string(static_cast<int>(toY)) + ",-1,-1";
                if (!runTool({"wmctrl", "-i", "-r", std::to_string(window), "-e", place}) ||
                    !pollUntil(at(toX, toY)))
                    lost = true;
            }
        }));
        if (lost) {
            std::fprintf(stderr, "a move did not arrive\n");
            return 1;
        }
    }

    // The click counter's middle on the screen, once the window stays put.
    std::optional<plugins::AXFrame> area;
    waitUntil([&] {
        plugins::ElementSearch search(accessibility, workspace, record);
        const auto found = search.findElement({{"title", "Clicks"}, {"role", "AXStaticText"}});
        area = found ? plugins::axFrame(accessibility, found) : std::nullopt;
        return area.has_value();
    });
    if (!area) {
        std::fprintf(stderr, "the click counter is not on the accessibility bus\n");
        return 1;
    }
    const double x = std::round(area->x + area->width / 2),
                 y = std::round(area->y + area->height / 2);
    AnyCodable::Array movements;
    for (int click = 0; click < clicks; ++click)
        movements.push_back(
            AnyCodable::Dictionary{{"moveType", 0}, {"x", x}, {"y", y}, {"pauseAfter", 0.001}});
    const AnyCodableMap command{{"coordSystem", 1}, {"movements", movements}};
    const std::vector<std::string> xdotool{
        "xdotool", "mousemove", std::to_string(int(x)), std::to_string(int(y)), "click", "1"};
    std::vector<double> ourClicks, xdotoolClicks;
    int ourCounted = 0, xdotoolCounted = 0;
    for (int round = 0; round < rounds; ++round) {
        int before = counted();
        ourClicks.push_back(bench::secondsOf([&] {
            testing::runBesideQtLoop([&] { return mouse.execute(command, {}); });
            pollUntil([&] { return counted() >= before + clicks; });
        }));
        // A click more than asked would show once the counter has settled.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ourCounted += counted() - before;
        before = counted();
        xdotoolClicks.push_back(bench::secondsOf([&] {
            for (int click = 0; click < clicks; ++click)
                runTool(xdotool);
            pollUntil([&] { return counted() >= before + clicks; });
        }));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        xdotoolCounted += counted() - before;
    }

    const double moveOurs = bench::median(ours), moveTool = bench::median(wmctrl);
    const double clickOurs = bench::median(ourClicks), clickTool = bench::median(xdotoolClicks);
    std::printf("%d relative window moves, each until the frame is there: %.1f ms (%.2f ms each)\n",
                moves, moveOurs * 1e3, moveOurs * 1e3 / moves);
    std::printf("wmctrl -e to the same places: %.1f ms (%.2f ms each)\n", moveTool * 1e3,
                moveTool * 1e3 / moves);
    std::printf("ratio: %.2fx (goal: at most 1)\n", moveOurs / moveTool);
    std::printf(
        "%d clicks in one mouse command until counted: %.1f ms median of %d; %d of %d "
        "counted\n",
        clicks, clickOurs * 1e3, rounds, ourCounted, clicks * rounds);
    std::printf("xdotool mousemove + click 1, %d times: %.1f ms; %d of %d counted\n", clicks,
                clickTool * 1e3, xdotoolCounted, clicks * rounds);
    std::printf("ratio: %.2fx (goal: at most 1, no click lost)\n", clickOurs / clickTool);
    std::printf("load average: %s\n", loadAverage().c_str());
    return 0;
}
