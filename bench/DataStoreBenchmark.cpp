// Loading and saving a large data store, measured against a plain nlohmann
// parse and dump of the same bytes in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "models/store/DataStore.h"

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

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

}  // namespace
}  // namespace qivra
