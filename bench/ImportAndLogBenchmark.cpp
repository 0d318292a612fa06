// The editor's import preview and activity log, each against its baseline
// in the same run: a 1,000-shortcut bundle dropped on the window until the
// preview sheet's first frame against ImportExport::previewBundle of the
// same bytes (goal: at most 3 times), and one keystroke in the log's search
// over 10,000 entries against one case-folded std::search pass over the same
// texts (goal: at most 2 times).

#include <benchmark/benchmark.h>

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <algorithm>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "editor/shell/EditorWindowHost.h"
#include "editor/shell/LogViewModel.h"
#include "engine/sharing/ImportExport.h"
#include "platform/qt/SymbolImageProvider.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {
namespace {

constexpr int logEntries = 10000;

LogEntries largeLog() {
    LogEntries log;
    for (int i = 0; i < logEntries; ++i)
        log.push_back({platform::Uuid::random(), platform::TimePoint{},
                       (i % 7 == 0 ? "Mail Sync " : "Backup ") + std::to_string(i),
                       "Finished step " + std::to_string(i) + " of the nightly run.", i % 11 == 0});
    return log;
}

DataStore bundleStore() {
    DataStore store;
    for (int i = 0; i < 1000; ++i) {
        const EntityID id = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = id, .name = "Shortcut " + std::to_string(i)});
        store.linkAction({store.nextAction(),
                          "Step " + std::to_string(i),
                          i % 10 == 0 ? "CommandShortcut" : "PauseShortcut",
                          {{"duration", 0.5}}},
                         id);
    }
    return store;
}

// The baseline: the texts folded beforehand, the search folded once.
void BM_CaseFoldedSearchPass(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> folded;
    for (const auto& entry : largeLog())
        folded.emplace_back(platform::foldedCase(entry.shortcutName),
                            platform::foldedCase(entry.message));
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        const std::string needle = platform::foldedCase(longer ? "MAIL SY" : "MAIL S");
        int found = 0;
        for (const auto& [name, message] : folded)
            found +=
                std::search(name.begin(), name.end(), needle.begin(), needle.end()) != name.end() ||
                std::search(message.begin(), message.end(), needle.begin(), needle.end()) !=
                    message.end();
        benchmark::DoNotOptimize(found);
    }
}

void BM_LogSearchKeystroke(benchmark::State& state) {
    bench::EditorSession session{DataStore{}};
    session.engine->executionLog().set(largeLog());
    LogViewModel log(session.engine);
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        log.setSearchText(longer ? "MAIL SY" : "MAIL S");
        benchmark::DoNotOptimize(log.countText());
    }
}

void BM_PreviewBundleOfBytes(benchmark::State& state) {
    const std::string bytes = ImportExport::exportAll(bundleStore(), Date{});
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportExport::previewBundle(bytes, Date{}));
}

void BM_DroppedBundleUntilThePreviewsFirstFrame(benchmark::State& state) {
    bench::EditorSession session{DataStore{}};
    const auto file = session.root.path() / "large.qvex";
    platform::writeFileAtomically(file, ImportExport::exportAll(bundleStore(), Date{}));
    EditorWindowHost host(bench::editorQml(), nullptr, [&] { return session.viewModel(); });
    host.open();
    auto& window = *host.viewModel();
    const QList<QUrl> drop{QUrl::fromLocalFile(QString::fromStdString(file.string()))};
    for (auto _ : state) {
        window.handleFileDrop(drop);
        session.seams.loop.runUntil([&] { return window.showImportPreview(); },
                                    std::chrono::seconds(30));
        benchmark::DoNotOptimize(host.window()->grabWindow());
        state.PauseTiming();
        window.cancelPendingImport();
        host.window()->grabWindow();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CaseFoldedSearchPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogSearchKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewBundleOfBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DroppedBundleUntilThePreviewsFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
