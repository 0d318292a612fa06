// The editor's MCP security area: reading the audit log's newest 500 entries
// from a full 5 MiB file against reading that file whole into memory (goal:
// at most 2 times), and the area with 500 entries until its lists are drawn
// against the views' peer (goal: at most 3 times), in one run.

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQuickWindow>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "editor/preferences/SecurityManager.h"
#include "editor/preferences/SecurityViewModel.h"
#include "mcp/MCPAuditLog.h"
#include "platform/files/AtomicFile.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

// A support folder whose audit log the server has filled to `bytes`.
struct AuditSession {
    explicit AuditSession(std::size_t bytes) {
        std::string text;
        const std::vector<std::string> decisions{"allowed", "denied", "rate_limited"};
        for (std::size_t i = 0; text.size() < bytes; ++i) {
            const auto& decision = decisions[i % decisions.size()];
            text += mcp::MCPAuditLog::formatLine(
                loop.now(), i % 2 ? "cursor" : "", 4242, i % 5 ? "click" : "type_text", decision,
                decision == "allowed" ? std::nullopt : std::optional<std::string>("POLICY_DENIED"),
                {"x", "y"});
        }
        std::filesystem::create_directories(paths.supportFolder());
        platform::writeFileAtomically(manager.auditLogURL(), text, 0600);
    }

    testing::TempFolder root;
    platform::AppPaths paths = platform::AppPaths::rootedAt(root.path());
    platform::VirtualTimeLoop loop;
    platform::SimAlertPresenter alerts{loop};
    platform::NotificationCenter notifications;
    SecurityManager manager{{paths, loop, alerts}};
};

constexpr std::size_t fullLog = 5 << 20;

void BM_AuditReloadOfFullLog(benchmark::State& state) {
    AuditSession session(fullLog);
    for (auto _ : state) {
        session.manager.reload();
        benchmark::DoNotOptimize(session.manager.auditLog().data());
    }
    if (session.manager.auditLog().size() != maxAuditEntries)
        state.SkipWithError("the reload did not read 500 entries");
}

void BM_ReadFullLogWhole(benchmark::State& state) {
    AuditSession session(fullLog);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::readWholeFile(session.manager.auditLogURL()));
}

// The area as the editor shows it: its model made (reading both files) and
// the view drawn until its staged lists show.
void BM_SecurityViewComplete(benchmark::State& state) {
    AuditSession session(fullLog);
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
        "ApplicationWindow { id: window; width: 1100; height: 700; visible: true\n"
        "property var security\n"
        "SecurityView { anchors.fill: parent; security: window.security } }\n";
    bench::againstPeer(state, [&] {
        SecurityViewModel model({session.manager, session.loop, session.notifications},
                                SecurityViewModel::Refresh::whileShown);
        QQmlComponent component(&bench::editorQml());
        component.setData(source, QUrl());
        const auto window = bench::makeWindow(
            state, component, {{"security", QVariant::fromValue(static_cast<QObject*>(&model))}});
        if (!window) return false;
        if (model.auditRows().rowCount() != int(maxAuditEntries)) {
            state.SkipWithError("the model did not read 500 entries");
            return false;
        }
        return bench::drawUntilContentShows(state, *window);
    });
}

BENCHMARK(BM_AuditReloadOfFullLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullLogWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecurityViewComplete)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
