// Import and legacy reading against their baselines in the same run:
// - importing a 5,000-shortcut bundle into a 5,000-shortcut store, against a
//   plain parseJson of the same bytes (goal: at most 4x);
// - reading a 5,000-record binary legacy folder, against plain libplist
//   parses of the same files (goal: at most 3x).

#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/LegacyPlistReader.h"
#include "models/json/Coding.h"
#include "platform/files/BoundedRead.h"

namespace {

namespace fs = std::filesystem;
using namespace qivra;

constexpr std::uint32_t recordCount = 5000;

DataStore storeOf(std::uint32_t count) {
    DataStore store;
    for (std::uint32_t id = 1; id <= count; ++id) {
        Action action{id, "Command " + std::to_string(id), "TypeTextAction", {}, std::nullopt};
        action.data["text"] = AnyCodable("hello " + std::to_string(id));
        store.actions.push_back(std::move(action));
        Shortcut shortcut;
        shortcut.id = id;
        shortcut.name = "Shortcut " + std::to_string(id);
        shortcut.actions = {{id, true, RunParams{}, ResultParams{}}};
        shortcut.launchers = {{id, true}};
        store.shortcuts.push_back(std::move(shortcut));
        HotkeyTrigger hotkey;
        hotkey.keycode = id % 100;
        Launcher launcher;
        launcher.id = id;
        launcher.trigger = std::move(hotkey);
        store.launchers.push_back(std::move(launcher));
    }
    store.nextActionID = store.nextShortcutID = store.nextLauncherID = count + 1;
    return store;
}

const std::string& bundleBytes() {
    static const std::string bytes = ImportExport::exportAll(storeOf(recordCount), Date{});
    return bytes;
}

void BM_ParseJsonBaseline(benchmark::State& state) {
    const std::string& bytes = bundleBytes();  // made once, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(coding::parseJson(bytes));
}
BENCHMARK(BM_ParseJsonBaseline)->Unit(benchmark::kMillisecond);

void BM_ImportBundleIntoStore(benchmark::State& state) {
    const DataStore existing = storeOf(recordCount);
    const std::string& bytes = bundleBytes();
    for (auto _ : state) {
        state.PauseTiming();
        DataStore store = existing;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportExport::importBundle(bytes, store, false, Date{}));
    }
}
BENCHMARK(BM_ImportBundleIntoStore)->Unit(benchmark::kMillisecond);

plist_t stringNode(const std::string& text) {
    return plist_new_string(text.c_str());
}

void writeBinary(plist_t root, const fs::path& file) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::ofstream(file, std::ios::binary).write(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
}

// A folder of the earlier product with recordCount commands, shortcuts and
// launchers, in the binary encoding.
const fs::path& legacyFolder() {
    static const fs::path folder = [] {
        const fs::path path =
            fs::temp_directory_path() / ("qivra-bench-legacy-" + std::to_string(::getpid()));
        fs::create_directories(path);
        plist_t actions = plist_new_array();
        plist_t shortcuts = plist_new_array();
        plist_t launchers = plist_new_array();
        for (std::uint32_t id = 1; id <= recordCount; ++id) {
            plist_t action = plist_new_dict();
            plist_dict_set_item(action, "actionID", plist_new_uint(id));
            plist_dict_set_item(action, "actionname", stringNode("Command " + std::to_string(id)));
            plist_dict_set_item(action, "actionclass", stringNode("TypeTextAction"));
            plist_t data = plist_new_dict();
            plist_dict_set_item(data, "Text", stringNode("hello " + std::to_string(id)));
            plist_dict_set_item(action, "actiondata", data);
            plist_array_append_item(actions, action);

            plist_t shortcut = plist_new_dict();
            plist_dict_set_item(shortcut, "cutID", plist_new_uint(id));
            plist_dict_set_item(shortcut, "cutname", stringNode("Shortcut " + std::to_string(id)));
            plist_t references = plist_new_array();
            plist_t reference = plist_new_dict();
            plist_dict_set_item(reference, "cutactionID", plist_new_uint(id));
            plist_array_append_item(references, reference);
            plist_dict_set_item(shortcut, "cutactions", references);
            plist_array_append_item(shortcuts, shortcut);

            plist_t launcher = plist_new_dict();
            plist_dict_set_item(launcher, "launcherID", plist_new_uint(id));
            plist_dict_set_item(launcher, "launchertype", plist_new_uint(0));
            plist_t params = plist_new_dict();
            plist_dict_set_item(params, "launcherkeycode", plist_new_uint(0x100000 | (id % 100)));
            plist_dict_set_item(launcher, "launcherparams", params);
            plist_array_append_item(launchers, launcher);
        }
        for (auto [name, key, list] : {std::tuple{"Actions.plist", "actionsarray", actions},
                                       {"Shortcuts.plist", "shortcutsarray", shortcuts},
                                       {"Launchers.plist", "launchersarray", launchers}}) {
            plist_t root = plist_new_dict();
            plist_dict_set_item(root, "nextID", plist_new_uint(recordCount + 1));
            plist_dict_set_item(root, key, list);
            writeBinary(root, path / name);
        }
        return path;
    }();
    return folder;
}

void BM_LibplistBaseline(benchmark::State& state) {
    const fs::path& folder = legacyFolder();
    for (auto _ : state) {
        for (const char* name : {"Actions.plist", "Shortcuts.plist", "Launchers.plist"}) {
            const auto read = platform::readFileUpTo(folder / name, 16 * 1024 * 1024);
            plist_t root = nullptr;
            plist_from_bin(read.bytes.data(), static_cast<std::uint32_t>(read.bytes.size()), &root);
            benchmark::DoNotOptimize(root);
            plist_free(root);
        }
    }
}
BENCHMARK(BM_LibplistBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadLegacyFolder(benchmark::State& state) {
    const fs::path& folder = legacyFolder();
    const LegacyPlistReader reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.loadDataStoreWithDetail(folder));
}
BENCHMARK(BM_ReadLegacyFolder)->Unit(benchmark::kMillisecond);

}  // namespace
