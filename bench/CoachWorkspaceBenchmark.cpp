// The coach workspace on a conversation of 200 messages (replies with
// emphasis, code and links, steps, questions) until the chat's rows, made
// between frames, are drawn, against the views' peer in the same run. Goal:
// at most 3 times.

#include <benchmark/benchmark.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <nlohmann/json.hpp>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "coach/core/AICoach.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "coach/views/CoachViews.h"
#include "coach/views/CoachWorkspaceModel.h"
#include "platform/files/AtomicFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/FailingHttp.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

namespace platform = qivra::platform;

// A coach whose one conversation holds 200 messages, read from its file.
struct Session {
    Session() {
        CoachConversation conversation = CoachConversation::make("Long", loop);
        const char* replies[] = {
            "Open **Settings** and run `make install` *now*; see [the guide](https://example.org).",
            "Step 1: Open the editor\n1. Choose a context:\n- Mail\nStep 2: Press `Ctrl+Return`",
            "A plain answer with <b>markup</b> & more text to wrap across the bubble's width."};
        for (int i = 0; i < 200; ++i) {
            const bool question = i % 2 == 0;
            conversation.append(
                CoachMessage::make(
                    question ? CoachMessage::Role::user : CoachMessage::Role::assistant,
                    question ? "How do I do thing " + std::to_string(i) + "?" : replies[i % 3],
                    std::nullopt, std::nullopt, loop),
                loop);
        }
        platform::writeFileAtomically(
            settings.conversationURL("qivra"),
            nlohmann::json(std::vector<CoachConversation>{conversation}).dump());
        coach = std::make_unique<AICoach>(
            AICoach::Services{settings, client, loop, loop, loop},
            std::make_shared<StaticCoachContextProvider>("Qivra", "S", "M"), "qivra");
        coach->selectConversation(coach->conversations().front());
    }

    qivra::testing::TempFolder temp;
    platform::SimulatedSecretStore secrets;
    CoachSettingsStore settings{secrets, temp / "coach", PlatformVersion{}, "com.halvane.tovira",
                                "coach-api-key"};
    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace;
    qivra::testing::FailingHttp http;
    UnsupportedOnDeviceRuntime onDevice;
    LLMClient client{http, onDevice, LLMClientOptions{}};
    std::unique_ptr<AICoach> coach;
};

// The workspace over `session` in a window of the editor's size until its
// chat's rows are drawn. As in the editor's window, the engine incubates
// through the window's controller, and the window owns the view, as the
// peer's window owns its contents.
void BM_CoachWorkspaceUntilTheRowsAreDrawnOn200Messages(benchmark::State& state) {
    Session session;
    QQmlEngine& engine = qivra::bench::editorQml();
    QQmlComponent view(&engine, coachViewUrl(QStringLiteral("CoachWorkspaceView.qml")));
    if (!view.isReady() || session.coach->currentConversation()->messages.size() != 200) {
        state.SkipWithError("the workspace or its conversation did not load");
        return;
    }
    qivra::bench::againstPeer(state, [&] {
        CoachWorkspaceModel model(*session.coach, {}, session.loop, session.loop,
                                  session.workspace);
        QQuickWindow window;
        window.resize(1100, 700);
        engine.setIncubationController(window.incubationController());
        auto* item = qobject_cast<QQuickItem*>(view.createWithInitialProperties(
            {{QStringLiteral("workspace"), QVariant::fromValue(&model)}}));
        item->setParentItem(window.contentItem());
        item->setParent(window.contentItem());
        item->setSize(QSizeF(1100, 700));
        window.show();
        if (!qivra::bench::drawUntilContentShows(state, window)) return false;
        // Loader.Ready is 1.
        auto* messages = item->findChild<QObject*>(QStringLiteral("coachMessages"));
        if (!messages || messages->property("status").toInt() != 1) {
            state.SkipWithError("the chat's rows did not load");
            return false;
        }
        return true;
    });
}

BENCHMARK(BM_CoachWorkspaceUntilTheRowsAreDrawnOn200Messages)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace tovira

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
