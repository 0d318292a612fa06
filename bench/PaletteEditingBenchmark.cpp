// The palette editor on 500 palettes of 50 buttons: one step of the icon
// size slider until its value text shows the step and the engine is told,
// against one copy of every record of the same store (goal: at most 2
// times), in the same run. The store copy as the engine's snapshot takes
// it (blocks shared) is measured too, for the record.

#include <benchmark/benchmark.h>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "bench/RecordCopy.h"
#include "editor/shell/EditorViewModel.h"

namespace qivra::editor {
namespace {

// 500 palettes of 50 buttons each, half commands and half shortcuts, each
// with a context and a hotkey launcher.
DataStore paletteStore() {
    DataStore store;
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    for (int i = 0; i < 50; ++i) {
        store.shortcuts.push_back(
            Shortcut{.id = store.nextShortcut(), .name = "Shortcut " + std::to_string(i)});
        store.actions.push_back(
            {store.nextAction(), "Command " + std::to_string(i), "MessageShortcut"});
    }
    for (int p = 0; p < 500; ++p) {
        std::vector<PaletteItem> items;
        for (int b = 0; b < 50; ++b) {
            const EntityID target(static_cast<std::uint32_t>(b + 1));
            items.push_back(b % 2 ? PaletteItem{PaletteItemType::action,
                                                true,
                                                {PaletteItemParams::Case::actionRef, target}}
                                  : PaletteItem{PaletteItemType::shortcut,
                                                true,
                                                {PaletteItemParams::Case::shortcutRef, target}});
        }
        Palette palette = store.makePalette("Palette " + std::to_string(p), std::move(items));
        const EntityID launcher = store.nextLauncher();
        store.launchers.push_back(
            {launcher, HotkeyTrigger{.keycode = p % 40, .modifiers = 0x180000}});
        palette.launchers.push_back({launcher, true});
        palette.contexts.push_back({work, true});
        store.palettes.push_back(std::move(palette));
    }
    return store;
}

void BM_PaletteStoreRecordCopy(benchmark::State& state) {
    bench::EditorSession session(paletteStore());
    for (auto _ : state) {
        bench::RecordCopy copy(*session.engine->dataStore);
        benchmark::DoNotOptimize(copy);
    }
}

void BM_PaletteStoreSharedCopy(benchmark::State& state) {
    bench::EditorSession session(paletteStore());
    for (auto _ : state) {
        DataStore copy = *session.engine->dataStore;
        benchmark::DoNotOptimize(copy);
    }
}

// One move of the slider by its step of 4 points, through the editor's
// view models as the Palettes tab joins them, until the value text reads
// the new size; the engine is told on the way (save and panel redraw are
// scheduled on its loop, which runs outside the timing).
void BM_IconSizeSliderStep(benchmark::State& state) {
    bench::EditorSession session(paletteStore());
    const auto window = session.viewModel();
    window->setSelectedTab(static_cast<int>(MainTab::palettes));
    window->paletteList()->select(session.engine->dataStore->palettes[250].id.rawValue);
    auto& detail = *window->paletteDetail();
    int step = 0;
    for (auto _ : state) {
        const int size = 8 + 4 * (++step % 31);
        detail.setItemsImageSize(size);
        if (detail.imageSizeText() != QString::number(size) + " Pt") {
            state.SkipWithError("the value text does not show the step");
            return;
        }
        state.PauseTiming();
        session.seams.loop.runUntilIdle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PaletteStoreRecordCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaletteStoreSharedCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconSizeSliderStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
