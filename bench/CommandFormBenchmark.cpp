// The command sheet's form area until its controls are drawn, with a typing
// command and with a mouse command of 1,000 movements, each against the
// views' peer (goal: at most 3 times), and one keystroke in the typing box on a 5,000-command
// store (the write, the name following it, the form's view read again)
// against one plain ActionDataModel::setString there (goal: at most 1.5
// times), in the same run.

#include <benchmark/benchmark.h>

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "editor/action-editors/ActionDataModel.h"
#include "platform/files/AtomicFile.h"
#include "platform/qt/SymbolImageProvider.h"
#include "tests/engine/SimulatedEngineSeams.h"

namespace qivra::editor {
namespace {

constexpr EntityID typingCommand{1};
constexpr EntityID mouseCommand{2};

AnyCodable movement(int i) {
    AnyCodable::Dictionary entries;
    entries["moveType"] = std::int64_t(i % 15);
    entries["x"] = double(i);
    entries["y"] = double(i * 2);
    entries["origin"] = std::string("TL");
    entries["pauseAfter"] = 0.2;
    return entries;
}

DataStore store(int commands) {
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Forms"});
    ActionData typing;
    typing["actionType"] = std::int64_t(1);
    typing["text"] = std::string("Kind regards");
    store.linkAction({store.nextAction(), "Type", "KeyboardShortcut", typing}, shortcut);
    AnyCodable::Array movements;
    for (int i = 0; i < 1000; ++i)
        movements.push_back(movement(i));
    ActionData mouse;
    mouse["coordSystem"] = std::int64_t(1);
    mouse["actionType"] = std::int64_t(1);
    mouse["subAction"] = std::string("screen");
    mouse["movements"] = std::move(movements);
    store.linkAction({store.nextAction(), "Move", "MouseShortcut", mouse}, shortcut);
    ActionData pause;
    pause["actionType"] = std::int64_t(1);
    pause["duration"] = 0.5;
    for (int i = 2; i < commands; ++i)
        store.linkAction({store.nextAction(), "Pause " + std::to_string(i), "PauseShortcut", pause},
                         shortcut);
    return store;
}

// An engine on simulated seams over the store.
struct Session {
    explicit Session(int commands) {
        const auto folder = root.path() / "data" / "qivra-pro" / "store";
        std::filesystem::create_directories(folder);
        platform::writeFileAtomically(folder / "DataStore.json", store(commands).encodeDocument());
        engine = QVEngine::create(seams.dependencies(keyring, seams.detector));
        seams.loop.runUntilIdle();
    }
    ~Session() { engine->stop(); }

    testing::TempFolder root;
    testing::SimulatedEngineSeams seams{root.path()};
    platform::SimulatedSecretStore keyring;
    std::shared_ptr<QVEngine> engine;
};

void firstFrame(benchmark::State& state, EntityID command) {
    Session session(2);
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
        "ApplicationWindow { width: 560; height: 640; visible: true\n"
        "  PluginEditorHost { anchors.fill: parent; model: command } }\n";
    bench::againstPeer(state, [&] {
        ActionDataModel model(session.engine, command, session.seams.loop,
                              FormSeams{.clock = &session.seams.loop});
        return bench::drawWindowOnce(state, source, "command", &model);
    });
}

void BM_CommandSheetFirstFrameTyping(benchmark::State& state) {
    firstFrame(state, typingCommand);
}

void BM_CommandSheetFirstFrameMouse1000(benchmark::State& state) {
    firstFrame(state, mouseCommand);
}

// The baseline: one write of the text, nothing else.
void BM_SetStringOn5000Commands(benchmark::State& state) {
    Session session(5000);
    ActionDataModel model(session.engine, typingCommand, session.seams.loop);
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        model.setString("text", longer ? "Kind regards," : "Kind regards");
    }
}

// A keystroke in the typing box: the write, the name following it, the
// debounced save asked for, and the form's view read again.
void BM_TypingKeystrokeOn5000Commands(benchmark::State& state) {
    Session session(5000);
    session.engine->dataStore.edit(
        [](DataStore& store) { store.preferences->suggestNameModified = true; });
    ActionDataModel model(session.engine, typingCommand, session.seams.loop,
                          FormSeams{.clock = &session.seams.loop});
    model.formAppeared();
    session.seams.loop.runUntilIdle();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        model.setString("text", longer ? "Kind regards," : "Kind regards");
        model.schedulePersistChanges();
        benchmark::DoNotOptimize(model.formView());
    }
}

BENCHMARK(BM_CommandSheetFirstFrameTyping)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CommandSheetFirstFrameMouse1000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SetStringOn5000Commands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypingKeystrokeOn5000Commands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
