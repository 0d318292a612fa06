// Filling one level of a folder menu for a folder of 10,000 entries (listed,
// classified, sorted by name, the first 400 made into items with their
// submenus waiting unopened) against `ls -l` of the same folder, in the
// same run. Goal: at most the time of `ls -l`. Each benchmark makes the
// folder (once per process) before its clock runs.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/linux/PosixProcessRunner.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "plugins/files-system/finder/FolderPlugin.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;

constexpr int entryCount = 10'000;

// 9,900 files and 100 folders, in no particular order of names.
const std::filesystem::path& folder() {
    static testing::TempFolder root;
    static const std::filesystem::path path = [] {
        const auto place = root / "many";
        std::filesystem::create_directories(place);
        for (int i = 0; i < entryCount; ++i) {
            const std::string name = "entry-" + std::to_string((i * 7919) % entryCount);
            if (i % 100 == 0)
                std::filesystem::create_directories(place / name);
            else
                std::ofstream(place / (name + ".txt")) << i;
        }
        return place;
    }();
    return path;
}

void FolderMenuLevel(benchmark::State& state) {
    platform::VirtualTimeLoop loop;
    platform::SimScriptHost scripts;
    platform::SimWorkspace workspace;
    platform::SimAccessibility accessibility;
    plugins::FolderPlugin plugin(loop, scripts, nullptr, workspace, accessibility, nullptr, "/");
    const plugins::FolderMenuOptions options;
    bool update = false;
    // The folder is made before the clock runs.
    const std::string path = folder().string();
    for (auto _ : state) {
        const auto items = plugin.menuItems(path, 3, true, options, &update);
        if (items.size() != 403) state.SkipWithError("the level does not hold 400 entries");
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(FolderMenuLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void LsBaseline(benchmark::State& state) {
    const std::vector<std::string> command{"/bin/ls", "-l", folder().string()};
    for (auto _ : state)
        if (platform::PosixProcessRunner().run({command, platform::seconds(600)}).exitStatus != 0)
            state.SkipWithError("ls failed");
}
BENCHMARK(LsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
