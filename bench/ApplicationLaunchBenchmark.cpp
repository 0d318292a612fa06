// Launching an application by its desktop entry until its window is listed:
// the Linux workspace's launcher against `gio launch` of the same entry in
// the same run (median of 20 each). Runs under scripts/desktop-session.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "bench/Timing.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;
using Clock = std::chrono::steady_clock;
constexpr int rounds = 20;

std::int32_t listedPid(const platform::LinuxWorkspace& workspace) {
    for (const auto& application : workspace.runningApplications())
        if (application.bundleIdentifier == "org.example.Field") return application.pid;
    return 0;
}

// Seconds from `launch` until the field's window is listed; ends it after.
double measure(platform::LinuxWorkspace& workspace, const char* how,
               const std::function<void()>& launch) {
    const auto start = Clock::now();
    launch();
    std::int32_t pid = 0;
    while ((pid = listedPid(workspace)) == 0) {
        if (Clock::now() - start > std::chrono::seconds(20))
            throw std::runtime_error(std::string("never listed after ") + how);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    kill(pid, SIGKILL);
    while (listedPid(workspace) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return seconds;
}

}  // namespace

int main() {
    try {
        const testing::ChildProcess openbox({"openbox"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        testing::TempFolder folder;
        std::filesystem::create_directories(folder / "data/applications");
        const std::string entry = (folder / "data/applications/org.example.Field.desktop").string();
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Field\nExec="
                             << QIVRA_TEST_TEXTFIELD << " " << (folder / "field.txt").string()
                             << "\n";
        platform::LinuxWorkspace workspace(
            "qivra-pro", testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                                   {"HOME", folder.path().string()},
                                                   {"XDG_DATA_HOME", (folder / "data").string()},
                                                   {"XDG_DATA_DIRS", (folder / "none").string()}}));
        std::vector<double> ours, gio;
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(measure(workspace, "openApplication",
                                   [&] { workspace.openApplication(entry, {}); }));
            gio.push_back(measure(workspace, "gio launch", [&] {
                // Its output goes to /dev/null as ours does: an application
                // writing into a closed pipe would die of SIGPIPE.
                platform::PosixProcessRunner().start({"gio", "launch", entry});
            }));
        }
        const double mine = bench::median(ours), theirs = bench::median(gio);
        std::printf("launch by desktop entry until listed (median of %d)\n", rounds);
        std::printf("  LinuxWorkspace::openApplication  %8.1f ms\n", mine * 1000);
        std::printf("  gio launch (baseline)            %8.1f ms\n", theirs * 1000);
        std::printf("  ratio %.2f (goal <= 1)\n", mine / theirs);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ApplicationLaunchBenchmark: %s\n", error.what());
        return 1;
    }
}
