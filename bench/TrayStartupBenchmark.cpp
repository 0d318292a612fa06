// From process start until the tray icon is embedded in trayer's panel:
// qivra-pro on an empty store, on a store of 1,000 shortcuts and on an empty
// store with the keyring locked, against a bare Qt program showing one
// QSystemTrayIcon in the same run (median of 20 each, the rounds
// interleaved); the locked start also against the unlocked one (goal: at
// most 1.2 times). Runs under scripts/desktop-session.
// Given another build's qivra-pro as its argument, it times that one too,
// in the same rounds, to compare a change with what it replaces.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProductHomes.h"
#include "bench/Timing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TrayDesktop.h"

namespace {

using namespace qivra;
using Clock = std::chrono::steady_clock;
constexpr int rounds = 20;

// Starts a program; the program ends (SIGTERM, waited for) when the result goes.
using Start = std::function<std::shared_ptr<void>()>;

void waitFor(const std::function<bool()>& done, const std::string& what) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (Clock::now() > deadline) throw std::runtime_error("timed out: " + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Seconds from the start until an icon of `windowClass` sits in the panel.
double untilDocked(const std::string& windowClass, const Start& start) {
    const auto begin = Clock::now();
    auto running = start();
    waitFor([&] { return !testing::dockedIcons(windowClass).empty(); }, windowClass + " docked");
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    running.reset();
    waitFor([&] { return testing::dockedIcons(windowClass).empty(); }, windowClass + " gone");
    return seconds;
}

Start qivraPro(const std::string& program, const std::filesystem::path& home) {
    return [program, home] { return std::make_shared<testing::QivraPro>(program, home); };
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const bench::TrayBenchmarkDesktop desktop;
        const Start bare = [] {
            return std::make_shared<testing::ChildProcess>(
                std::vector<std::string>{QIVRA_BARE_TRAY});
        };
        struct Arm {
            const char* label;
            std::string windowClass;
            Start start;
            std::vector<double> seconds;
            bool lockedKeyring = false;
        };
        std::vector<Arm> arms{
            {"bare QSystemTrayIcon (baseline)", "qivra-bare-tray", bare, {}},
            {"qivra-pro, empty store", "qivra-pro", qivraPro(QIVRA_PRO, desktop.emptyHome()), {}},
            {"qivra-pro, 1,000 shortcuts",
             "qivra-pro",
             qivraPro(QIVRA_PRO, desktop.largeHome()),
             {}},
            {"qivra-pro, keyring locked",
             "qivra-pro",
             qivraPro(QIVRA_PRO, desktop.lockedHome()),
             {},
             true}};
        // The locked arm's keyring is locked for its start alone (the first,
        // uncounted one too, so its tokens wait rather than being stored).
        const auto time = [](const Arm& arm) {
            if (arm.lockedKeyring && !testing::lockLoginKeyring())
                throw std::runtime_error("the keyring did not lock");
            const double seconds = untilDocked(arm.windowClass, arm.start);
            if (arm.lockedKeyring && !testing::unlockLoginKeyring())
                throw std::runtime_error("the keyring did not unlock");
            return seconds;
        };
        if (argc == 2) {
            arms.push_back({"other build, empty store",
                            "qivra-pro",
                            qivraPro(argv[1], desktop.emptyHome()),
                            {}});
            arms.push_back({"other build, 1,000 shortcuts",
                            "qivra-pro",
                            qivraPro(argv[1], desktop.largeHome()),
                            {}});
        }
        // A first start of each, not counted: the panel comes up, and each
        // home's first run stores its tokens.
        for (const auto& arm : arms)
            time(arm);
        for (int round = 0; round < rounds; ++round)
            for (auto& arm : arms)
                arm.seconds.push_back(time(arm));
        const double baseline = bench::median(arms[0].seconds);
        std::printf("process start until the tray icon is embedded in trayer (median of %d)\n",
                    rounds);
        for (const auto& arm : arms) {
            const double median = bench::median(arm.seconds);
            std::printf("  %-34s %8.1f ms  ratio %.2f (goal <= 2)\n", arm.label, median * 1000,
                        median / baseline);
        }
        std::printf("  keyring locked against unlocked: ratio %.2f (goal <= 1.2)\n",
                    bench::median(arms[3].seconds) / bench::median(arms[1].seconds));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "TrayStartupBenchmark: %s\n", error.what());
        return 1;
    }
}
