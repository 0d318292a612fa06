// Expanding a zip archive of 10,000 small files with the file operations'
// checked libarchive extraction against `unzip -q -o` of the same archive
// into the same kind of folder, in the same run. Goal: at most 1.2 times
// unzip's time.

#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/linux/PosixProcessRunner.h"
#include "plugins/files-system/file-operations/ZipExtraction.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;

constexpr int fileCount = 10'000;

// The archive, made once by zip from 100 folders of 100 files each.
const std::filesystem::path& archive() {
    static testing::TempFolder folder;
    static const std::filesystem::path path = [] {
        const auto source = folder / "tree";
        for (int i = 0; i < fileCount; ++i) {
            const auto place = source / ("folder-" + std::to_string(i / 100));
            std::filesystem::create_directories(place);
            std::ofstream(place / ("file-" + std::to_string(i) + ".txt"))
                << "small file number " << i << " of the benchmark archive\n";
        }
        const auto made = folder / "tree.zip";
        platform::ProcessRequest request{{"/usr/bin/zip", "-r", "-q", made.string(), "tree"},
                                         platform::seconds(600)};
        request.workingDirectory = folder.path().string();
        if (platform::PosixProcessRunner().run(request).exitStatus != 0)
            throw std::runtime_error("zip could not make the benchmark archive");
        return made;
    }();
    return path;
}

void CheckedExtraction(benchmark::State& state) {
    const auto& zip = archive();  // made before the clock starts
    testing::TempFolder target;
    for (auto _ : state) {
        const auto outcome = plugins::files::extractZipArchive(zip, target.path());
        if (outcome.kind != plugins::files::ExtractionOutcome::Kind::done)
            state.SkipWithError(outcome.detail.c_str());
    }
}
BENCHMARK(CheckedExtraction)->Unit(benchmark::kMillisecond)->UseRealTime();

void UnzipBaseline(benchmark::State& state) {
    testing::TempFolder target;
    const std::vector<std::string> command{
        "unzip", "-q", "-o", archive().string(), "-d", target.path().string()};
    for (auto _ : state)
        if (platform::PosixProcessRunner().run({command, platform::seconds(600)}).exitStatus != 0)
            state.SkipWithError("unzip failed");
}
BENCHMARK(UnzipBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
