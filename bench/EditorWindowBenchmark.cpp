// The editor window on 5,000 shortcuts and 500 contexts until its lists
// are drawn, against the views' peer (goal: at most 3 times), and one edit
// of the store until the sidebar and the footer are current against one
// copy of every record of the same store (goal: at most 2 times), in the
// same run. The Menus tab on 500 menus of 50 entries until its rows are
// drawn, against the same peer (goal: at most 3 times), and a search
// keystroke over 5,000 menus against one pass of the search over their
// names (goal: at most 2 times). The Palettes tab on 500 palettes of 50
// items until its rows are drawn, against the same peer (goal: at most 3
// times).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "bench/RecordCopy.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/shell/EditorWindowHost.h"
#include "models/text/LocalizedContains.h"

namespace qivra::editor {
namespace {

DataStore largeStore() {
    DataStore store;
    for (int i = 0; i < 5000; ++i) {
        store.shortcuts.push_back(
            Shortcut{.id = store.nextShortcut(), .name = "Shortcut " + std::to_string(i)});
        // Every third one limited to the first context.
        if (i % 3 == 0) store.shortcuts.back().contexts.push_back({EntityID(1)});
    }
    for (int i = 0; i < 500; ++i)
        store.contexts.push_back(Context{.id = store.nextContext(),
                                         .name = "Context " + std::to_string(i),
                                         .contextType = static_cast<ContextType>(i % 5)});
    return store;
}

// 50 shortcuts and 50 commands, identifiers 1 to 50, for entries to name.
void addEntryTargets(DataStore& store) {
    for (int i = 0; i < 50; ++i) {
        store.shortcuts.push_back(
            Shortcut{.id = store.nextShortcut(), .name = "Shortcut " + std::to_string(i)});
        store.actions.push_back(
            {store.nextAction(), "Command " + std::to_string(i), "MessageShortcut"});
    }
}

// 500 menus of 50 entries each (commands, shortcuts, a submenu and
// separators), or `count` menus of a few entries.
DataStore menuStore(int count, int entries) {
    DataStore store;
    store.ensureMainMenu();
    addEntryTargets(store);
    for (int m = 0; m < count; ++m) {
        std::vector<MenuItem> items;
        for (int e = 0; e < entries; ++e) {
            const EntityID target(static_cast<std::uint32_t>(e % 50 + 1));
            items.push_back(
                e % 10 == 9 ? MenuItem{MenuItemType::separator, true, MenuItemParams::separator()}
                : e % 2
                    ? MenuItem{MenuItemType::action, true, MenuItemParams::actionRef(target)}
                    : MenuItem{MenuItemType::shortcut, true, MenuItemParams::shortcutRef(target)});
        }
        items.push_back({MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(1))});
        store.menus.push_back(store.makeMenu("Menu " + std::to_string(m), std::move(items)));
    }
    return store;
}

// `count` palettes of `items` buttons each, on shortcuts and commands.
DataStore paletteStore(int count, int items) {
    DataStore store;
    addEntryTargets(store);
    for (int p = 0; p < count; ++p) {
        std::vector<PaletteItem> buttons;
        for (int b = 0; b < items; ++b) {
            const EntityID target(static_cast<std::uint32_t>(b % 50 + 1));
            buttons.push_back(b % 2 ? PaletteItem{PaletteItemType::action,
                                                  true,
                                                  {PaletteItemParams::Case::actionRef, target}}
                                    : PaletteItem{PaletteItemType::shortcut,
                                                  true,
                                                  {PaletteItemParams::Case::shortcutRef, target}});
        }
        store.palettes.push_back(
            store.makePalette("Palette " + std::to_string(p), std::move(buttons)));
    }
    return store;
}

// An engine on simulated seams with the large store, and the editor's
// stand-ins.
struct Session : bench::EditorSession {
    Session() : EditorSession(largeStore()) {}
};

void BM_EditorWindowFirstFrame(benchmark::State& state) {
    Session session;
    bench::againstPeer(state, [&] {
        EditorWindowHost host(bench::editorQml(), nullptr, [&] { return session.viewModel(); });
        host.open();
        return bench::drawUntilContentShows(state, *host.window());
    });
}

void BM_StoreCopy(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        bench::RecordCopy copy(*session.engine->dataStore);
        benchmark::DoNotOptimize(copy);
    }
}

void BM_StoreEditUntilSidebarAndFooterAreCurrent(benchmark::State& state) {
    Session session;
    const auto window = session.viewModel();
    int edits = 0;
    for (auto _ : state) {
        session.engine->dataStore.edit([&](DataStore& store) {
            store.contexts[0].name = "Edited " + std::to_string(++edits);
        });
        benchmark::DoNotOptimize(window->contextsCountText());
        benchmark::DoNotOptimize(window->shortcutsCountText());
        benchmark::DoNotOptimize(window->footerContextLabel());
    }
}

// The baseline: one pass of the search over the names.
void BM_ContainsPassOverNames(benchmark::State& state) {
    const DataStore store = largeStore();
    for (auto _ : state) {
        int found = 0;
        for (const auto& shortcut : store.shortcuts)
            found += localizedCaseInsensitiveContains(shortcut.name, "ut 4");
        benchmark::DoNotOptimize(found);
    }
}

// What one keystroke in the search field costs the Shortcuts list: the
// search and the sidebar's context, over 5,000 shortcuts.
void BM_ShortcutListFilterPerKeystroke(benchmark::State& state) {
    Session session;
    const auto window = session.viewModel();
    auto& list = *window->shortcutList();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        list.setFilter(longer ? "ut 42" : "ut 4", EntityID(1));
        benchmark::DoNotOptimize(list.count());
    }
}

// A tab's view (`view`: MenuListView, PaletteListView) alone in a window of
// the editor's size over the given list and detail, until its first frame:
// the table's visible rows and the shown record's detail, drawn.
void tabFirstFrames(benchmark::State& state, const QByteArray& view, QObject* list,
                    QObject* detail) {
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\n"
        "ApplicationWindow { id: shown; width: 1100; height: 700; "
        "visible: true\n"
        "    required property var list; required property var detail\n    " +
        view + " { anchors.fill: parent; list: shown.list; detail: shown.detail } }\n";
    bench::againstPeer(state, [&] {
        QQmlComponent component(&bench::editorQml());
        // Beside the module's files, which it uses by name.
        component.setData(source, QUrl("qrc:/Qivra/Editor/TabBenchmark.qml"));
        const auto shown = bench::makeWindow(
            state, component,
            {{"list", QVariant::fromValue(list)}, {"detail", QVariant::fromValue(detail)}});
        return shown && bench::drawUntilContentShows(state, *shown);
    });
}

// The Menus tab on 500 menus of 50 entries, one of them shown.
void BM_MenusTabFirstFrame(benchmark::State& state) {
    bench::EditorSession session(menuStore(500, 49));
    const auto window = session.viewModel();
    window->menuList()->select(session.engine->dataStore->menus[250].id.rawValue);
    tabFirstFrames(state, "MenuListView", window->menuList(), window->menuDetail());
}

// The Palettes tab on 500 palettes of 50 items, one of them shown.
void BM_PalettesTabFirstFrame(benchmark::State& state) {
    bench::EditorSession session(paletteStore(500, 50));
    const auto window = session.viewModel();
    window->paletteList()->select(session.engine->dataStore->palettes[250].id.rawValue);
    tabFirstFrames(state, "PaletteListView", window->paletteList(), window->paletteDetail());
}

// The baseline: one pass of the search over 5,000 menus' names.
void BM_ContainsPassOverMenuNames(benchmark::State& state) {
    const DataStore store = menuStore(5000, 3);
    for (auto _ : state) {
        int found = 0;
        for (const auto& menu : store.menus)
            found += localizedCaseInsensitiveContains(menu.name, "nu 4");
        benchmark::DoNotOptimize(found);
    }
}

// What one keystroke in the search field costs the Menus list over 5,000
// menus.
void BM_MenuListSearchPerKeystroke(benchmark::State& state) {
    bench::EditorSession session(menuStore(5000, 3));
    const auto window = session.viewModel();
    auto& list = *window->menuList();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        list.setFilter(longer ? "nu 42" : "nu 4", std::nullopt);
        benchmark::DoNotOptimize(list.count());
    }
}

BENCHMARK(BM_MenusTabFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PalettesTabFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ContainsPassOverMenuNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuListSearchPerKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorWindowFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StoreCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreEditUntilSidebarAndFooterAreCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContainsPassOverNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortcutListFilterPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
