// What qivra-pro costs while it waits in the tray: resident and proportional
// memory (/proc/PID/smaps_rollup), threads, CPU time over 10 s and whether a
// graphics driver is mapped, on an empty store and on a store of 1,000
// shortcuts, against a bare Qt program showing one QSystemTrayIcon in the
// same desktop session. The empty store is read again after the editor was
// opened (by the "--open-editor" verb, as a person's launcher does), drawn
// and closed once. Runs under scripts/desktop-session.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProductHomes.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TrayDesktop.h"

namespace {

using namespace qivra;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Settling after start-up's deferred steps (the last, handing back what
// start-up used, runs six seconds in), and the span idle CPU is read over.
constexpr auto settle = std::chrono::seconds(8);
constexpr auto cpuSpan = std::chrono::seconds(10);
constexpr const char* editorTitle = "Qivra Pro - Editor";

void waitFor(const std::function<bool()>& done, const std::string& what) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline) throw std::runtime_error("timed out: " + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string procFile(pid_t pid, const std::string& name) {
    return platform::readWholeFile(fs::path("/proc") / std::to_string(pid) / name).value_or("");
}

// The number after `key` in a "Key:   value" listing, or -1.
long field(const std::string& listing, const std::string& key) {
    const auto at = listing.find("\n" + key + ":");
    if (at == std::string::npos) return -1;
    return std::strtol(listing.c_str() + at + key.size() + 2, nullptr, 10);
}

struct Footprint {
    double residentMB = 0;
    double proportionalMB = 0;
    long threads = 0;
    double cpuMs = 0;
    bool graphicsDriver = false;
    // The libraries the tray loads on first use only.
    bool qtQuick = false;
    bool httpListener = false;
    std::string threadNames;
};

// Milliseconds of CPU each thread of `pid` has run, by its id, to the
// nanosecond (/proc/PID/task/TID/schedstat): the process's own count goes
// by clock ticks, 10 ms each, too coarse for an idle process.
std::map<std::string, double> threadCpuMs(pid_t pid) {
    std::map<std::string, double> threads;
    for (const auto& task :
         fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task")) {
        const std::string schedstat =
            platform::readWholeFile(task.path() / "schedstat").value_or("0");
        threads[task.path().filename()] =
            static_cast<double>(std::strtoull(schedstat.c_str(), nullptr, 10)) / 1e6;
    }
    return threads;
}

// The CPU the threads of `pid` ran from `before` to now. A thread that ended
// meanwhile is left out: the threads that end while the tray waits are
// workers whose ten idle seconds ran out, which ran nothing in them.
double cpuMsSince(pid_t pid, const std::map<std::string, double>& before) {
    double total = 0;
    for (const auto& [thread, ms] : threadCpuMs(pid)) {
        const auto earlier = before.find(thread);
        total += ms - (earlier == before.end() ? 0 : earlier->second);
    }
    return total;
}

// The figures of `pid`, idle CPU read over `cpuSpan` first.
Footprint footprint(pid_t pid) {
    Footprint figures;
    std::this_thread::sleep_for(settle);
    const auto before = threadCpuMs(pid);
    std::this_thread::sleep_for(cpuSpan);
    figures.cpuMs = cpuMsSince(pid, before);
    const std::string rollup = "\n" + procFile(pid, "smaps_rollup");
    figures.residentMB = static_cast<double>(field(rollup, "Rss")) / 1024;
    figures.proportionalMB = static_cast<double>(field(rollup, "Pss")) / 1024;
    figures.threads = field("\n" + procFile(pid, "status"), "Threads");
    const std::string maps = procFile(pid, "maps");
    figures.graphicsDriver =
        maps.find("libLLVM") != std::string::npos || maps.find("_dri.so") != std::string::npos;
    figures.qtQuick = maps.find("libQt6Quick.so") != std::string::npos;
    figures.httpListener = maps.find("libcpp-httplib") != std::string::npos;
    std::map<std::string, int> names;
    for (const auto& task :
         fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task")) {
        std::string name = platform::readWholeFile(task.path() / "comm").value_or("?");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        ++names[name];
    }
    for (const auto& [name, count] : names)
        figures.threadNames += " " + name + (count > 1 ? "×" + std::to_string(count) : "");
    return figures;
}

bool editorShown() {
    return testing::commandOutput("wmctrl -l").find(editorTitle) != std::string::npos;
}

// True once the editor window shows its content as a person sees it: its
// texts and symbols, not a blank or half-drawn window.
bool editorDrawn() {
    const auto area = testing::WindowArea::of(
        testing::commandOutput(std::string("xwininfo -name '") + editorTitle + "' 2>/dev/null"));
    return area && testing::coloursIn(*area, testing::ScreenPixels::now()) >= 64;
}

// qivra-pro on `home`, started and past its start-up.
std::unique_ptr<testing::QivraPro> startQivraPro(const fs::path& home) {
    const fs::path errors = home / "errors.txt";
    fs::remove(errors);
    auto app =
        std::make_unique<testing::QivraPro>(QIVRA_PRO, home, std::vector<std::string>{}, errors);
    waitFor([] { return !testing::dockedIcons("qivra-pro").empty(); }, "qivra-pro docked");
    waitFor(
        [&] {
            return platform::readWholeFile(errors).value_or("").find("(linux platform)") !=
                   std::string::npos;
        },
        "qivra-pro started");
    return app;
}

void stop(testing::ChildProcess& process, const std::string& windowClass) {
    process.stop();
    waitFor([&] { return testing::dockedIcons(windowClass).empty(); }, windowClass + " gone");
}

void print(const char* label, const Footprint& figures, const Footprint& baseline) {
    std::printf(
        "  %-36s %7.1f MB (%5.2f×)  PSS %7.1f MB  %3ld threads  CPU %6.2f ms/10 s  %s, %s, %s\n",
        label, figures.residentMB, figures.residentMB / baseline.residentMB, figures.proportionalMB,
        figures.threads, figures.cpuMs,
        figures.graphicsDriver ? "GL DRIVER MAPPED" : "no GL driver",
        figures.qtQuick ? "Qt Quick mapped" : "no Qt Quick",
        figures.httpListener ? "cpp-httplib mapped" : "no cpp-httplib");
    std::printf("  %-36s threads:%s\n", "", figures.threadNames.c_str());
}

}  // namespace

int main() {
    try {
        const bench::TrayBenchmarkDesktop desktop;
        const auto storeBytes = static_cast<double>(
            fs::file_size(testing::QivraPro::dataFolder(desktop.largeHome()) / "DataStore.json"));

        Footprint bare;
        {
            testing::ChildProcess program({QIVRA_BARE_TRAY});
            waitFor([] { return !testing::dockedIcons("qivra-bare-tray").empty(); },
                    "bare tray docked");
            bare = footprint(program.pid());
            stop(program, "qivra-bare-tray");
        }
        Footprint empty, reopened;
        {
            const auto app = startQivraPro(desktop.emptyHome());
            empty = footprint(app->process().pid());
            testing::QivraPro verb(QIVRA_PRO, desktop.emptyHome(), {}, {}, {"--open-editor"});
            verb.process().wait();
            waitFor(editorDrawn, "editor drawn");
            testing::commandOutput(std::string("wmctrl -c '") + editorTitle + "'");
            waitFor([] { return !editorShown(); }, "editor closed");
            reopened = footprint(app->process().pid());
            stop(app->process(), "qivra-pro");
        }
        Footprint large;
        {
            const auto app = startQivraPro(desktop.largeHome());
            large = footprint(app->process().pid());
            stop(app->process(), "qivra-pro");
        }

        std::printf("idle in the tray: %lld s settled, CPU over %lld s\n",
                    static_cast<long long>(settle.count()),
                    static_cast<long long>(cpuSpan.count()));
        print("bare QSystemTrayIcon (baseline)", bare, bare);
        print("qivra-pro, empty store", empty, bare);
        print("qivra-pro, editor opened and closed", reopened, bare);
        print("qivra-pro, 1,000 shortcuts", large, bare);
        const double storeShareMB = large.residentMB - empty.residentMB;
        std::printf(
            "  empty store: %.2f× the bare program (goal <= 1.5), %ld threads (goal <= 8), "
            "CPU %.2f ms/10 s (goal <= 5), %s\n",
            empty.residentMB / bare.residentMB, empty.threads, empty.cpuMs,
            empty.graphicsDriver ? "a GL driver mapped (goal: none)" : "no GL driver");
        std::printf("  editor opened and closed: %.2f× the never-opened figure (goal <= 1.2)\n",
                    reopened.residentMB / empty.residentMB);
        std::printf(
            "  1,000 shortcuts: the store's share %.1f MB, %.2f× its %.1f MB file "
            "(goal <= 3)\n",
            storeShareMB, storeShareMB * 1024 * 1024 / storeBytes, storeBytes / 1024 / 1024);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "IdleFootprintBenchmark: %s\n", error.what());
        return 1;
    }
}
