// The sound form's "Sound:" picker built over three sound folders of 2,000
// files in all (names read, stems taken, equal names once, sorted, the
// custom-file entry in front) against one plain directory_iterator pass
// over the same folders, in the same run. Goal: at most 2 times.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/action-editors/SoundEditor.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;

// A theme's folder, the machine's and the user's; a tenth of the user's
// names repeat the theme's.
struct SoundFolders {
    SoundFolders() {
        const std::vector<std::pair<const char*, int>> counts{
            {"theme", 1000}, {"local", 500}, {"user", 500}};
        for (const auto& [name, count] : counts) {
            folders.push_back(root / name);
            fs::create_directories(folders.back());
            for (int i = 0; i < count; ++i) {
                const int number = std::string_view(name) == "user" && i % 10 == 0
                                       ? i
                                       : i + 100000 * int(folders.size());
                std::ofstream(folders.back() / ("sound-" + std::to_string(number) + ".oga")) << "x";
            }
        }
    }
    testing::TempFolder root;
    std::vector<fs::path> folders;
};

SoundFolders& sounds() {
    static SoundFolders made;
    return made;
}

void SoundPickerMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto menu = SoundEditor::soundMenu(sounds().folders);
        benchmark::DoNotOptimize(menu.data());
    }
}
BENCHMARK(SoundPickerMenu);

void DirectoryIteratorPass(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t entries = 0;
        for (const auto& folder : sounds().folders)
            for (const auto& entry : fs::directory_iterator(folder))
                entries += entry.path().native().size() != 0;
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(DirectoryIteratorPass);

}  // namespace
}  // namespace qivra::editor
