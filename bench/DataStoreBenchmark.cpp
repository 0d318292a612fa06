// Loading and saving a large data store, measured against a plain nlohmann
// parse and dump of the same bytes in the same run; and the memory a loaded
// store keeps, against the size of its file.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <string>

#include "models/store/DataStore.h"
#include "platform/memory/FreedMemory.h"

namespace qivra {
namespace {

DataStore generatedStore() {
    DataStore store;
    for (std::uint32_t i = 1; i <= 10000; ++i)
        store.actions.push_back({store.nextAction(),
                                 "Command " + std::to_string(i),
                                 "KeyboardShortcut",
                                 {{"text", "Hello {{clipboard}} " + std::to_string(i)},
                                  {"delay", 0.05},
                                  {"count", static_cast<std::int64_t>(i)},
                                  {"flags", AnyCodable::Array{true, nullptr, "x"}}},
                                 std::nullopt});
    for (std::uint32_t i = 1; i <= 3000; ++i) {
        Launcher launcher{store.nextLauncher(),
                          HotkeyTrigger{.keycode = i % 128, .modifiers = 0x100000}, std::nullopt};
        store.launchers.push_back(launcher);
        Shortcut shortcut;
        shortcut.id = store.nextShortcut();
        shortcut.name = "Shortcut " + std::to_string(i);
        for (std::uint32_t k = 0; k < 3; ++k)
            shortcut.actions.push_back(
                {(i * 3 + k) % 10000 + 1, true, RunParams{1, 0.1f},
                 ResultParams{ResultAction::continueNext, ResultAction::stop, 1}});
        shortcut.launchers = {{launcher.id, true}};
        shortcut.contexts = {{i % 200 + 1, true}};
        store.shortcuts.push_back(std::move(shortcut));
    }
    for (std::uint32_t i = 1; i <= 200; ++i)
        store.contexts.push_back({store.nextContext(),
                                  "Context " + std::to_string(i),
                                  ContextType::appActivated,
                                  "/usr/share/applications/app" + std::to_string(i) + ".desktop",
                                  {{true, ContextRuleType::excludeKeyCombo,
                                    AnyCodableMap{{"ruleexcludekeycode", 1048613}}}},
                                  std::nullopt});
    for (std::uint32_t i = 1; i <= 50; ++i) {
        QVMenu menu = QVMenu::defaultMainMenu(store.nextMenu());
        menu.isMainMenu = i == 1;
        for (std::uint32_t k = 1; k <= 20; ++k)
            menu.items.push_back({MenuItemType::shortcut, true, MenuItemParams::shortcutRef(k)});
        store.menus.push_back(std::move(menu));
    }
    for (std::uint32_t i = 1; i <= 20; ++i) {
        Palette palette = store.makePalette("Palette " + std::to_string(i), {});
        for (std::uint32_t k = 1; k <= 16; ++k)
            palette.items.push_back(
                {PaletteItemType::shortcut, true, {PaletteItemParams::Case::shortcutRef, k}});
        store.palettes.push_back(std::move(palette));
    }
    return store;
}

const std::string& documentText() {
    static const std::string text = generatedStore().encodeDocument();
    return text;
}

// The processor time the calling thread spends on `work`: on a busy machine
// the wall clock mostly measures the other processes.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsOf(auto&& work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

void BM_LoadDataStore(benchmark::State& state) {
    const std::string& text = documentText();
    double load = 0;
    double plain = 0;
    for (auto _ : state) {
        plain += secondsOf([&] { benchmark::DoNotOptimize(Json::parse(text)); });
        load += secondsOf([&] { benchmark::DoNotOptimize(DataStore::decodeDocument(text)); });
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["loadVsPlainParse"] = load / plain;
}
BENCHMARK(BM_LoadDataStore)->Unit(benchmark::kMillisecond);

void BM_SaveDataStore(benchmark::State& state) {
    const DataStore store = DataStore::decodeDocument(documentText());
    const Json plainDocument = Json::parse(documentText());
    double save = 0;
    double plain = 0;
    for (auto _ : state) {
        plain += secondsOf([&] { benchmark::DoNotOptimize(plainDocument.dump(2)); });
        save += secondsOf([&] { benchmark::DoNotOptimize(store.encodeDocument()); });
    }
    state.counters["saveVsPlainDump"] = save / plain;
}
BENCHMARK(BM_SaveDataStore)->Unit(benchmark::kMillisecond);

// The resident memory of this process, in bytes.
double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// How much resident memory `load` keeps while what it returns lives, measured
// in a child process so earlier benchmarks leave nothing behind.
double residentGrowth(const std::string& text, auto load) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::malloc_trim(0);
        const double before = residentBytes();
        auto kept = load(text);
        benchmark::DoNotOptimize(kept);
        const double growth = residentBytes() - before;
        [[maybe_unused]] auto written = ::write(channel[1], &growth, sizeof growth);
        ::_exit(0);
    }
    double growth = -1;
    ::close(channel[1]);
    [[maybe_unused]] auto read = ::read(channel[0], &growth, sizeof growth);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return growth;
}

// What the engine keeps of a loaded store: the store itself and the
// snapshot its workers read.
void BM_LoadedStoreMemory(benchmark::State& state) {
    const std::string& text = documentText();
    double store = 0;
    double plain = 0;
    for (auto _ : state) {
        store = residentGrowth(text, [](const std::string& bytes) {
            // As the engine loads it: decoded, the parse's pages handed back.
            auto live = std::make_unique<DataStore>(DataStore::decodeDocument(bytes));
            platform::releaseFreedMemory();
            auto snapshot = std::make_shared<const DataStore>(*live);
            return std::make_pair(std::move(live), std::move(snapshot));
        });
        plain = residentGrowth(text, [](const std::string& bytes) { return Json::parse(bytes); });
    }
    const auto bytes = static_cast<double>(text.size());
    state.counters["residentVsFile"] = store / bytes;
    state.counters["plainParseVsFile"] = plain / bytes;
}
BENCHMARK(BM_LoadedStoreMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qivra
