// The editor's Speech area holding 500 messages until its conversation and
// settings are drawn, against the views' peer (goal: at most 3 times), and one
// appended message until the log's rows are current against one copy of the
// 500-message list (goal: at most 2 times), in the same run.

#include <benchmark/benchmark.h>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "editor/speech/SpeechPanelModel.h"
#include "tests/editor/SpeechFixture.h"

namespace qivra::editor {
namespace {

// A manager whose conversation is full (500 messages of every role), and
// the Speech area's model over it.
struct FullConversation : testing::SpeechFixture {
    std::unique_ptr<SpeechManager> manager = make();
    Preferences store;
    SpeechPanelModel panel{SpeechPanelModel::Dependencies{
        *manager, defaults,
        PreferencesBinding{
            [this]() -> const Preferences& { return store; },
            [this](const std::function<void(Preferences&)>& change) { change(store); }},
        [](PreferencesTab) {}, [] { return std::vector<SpeechCorrection>{}; },
        [](const std::vector<SpeechCorrection>&) { return std::optional<std::string>(); }}};
    std::uint64_t said = 0;

    FullConversation() {
        constexpr SpeechMessage::Role roles[] = {
            SpeechMessage::Role::human, SpeechMessage::Role::ai, SpeechMessage::Role::system};
        for (int i = 0; i < 500; ++i)
            manager->appendMessage({platform::Uuid::random(), roles[i % 3],
                                    "Message number " + std::to_string(i) +
                                        " of the conversation, about as long as a spoken line.",
                                    loop.now()});
    }
    void append() {
        manager->appendMessage({platform::Uuid::random(), SpeechMessage::Role::system,
                                "Another line " + std::to_string(++said), loop.now()});
    }
};

// The area until its staged conversation and settings show.
void BM_SpeechAreaComplete(benchmark::State& state) {
    FullConversation conversation;
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
        "ApplicationWindow { width: 1100; height: 700; visible: true\n"
        "  SpeechView { anchors.fill: parent; model: speechPanel } }\n";
    bench::againstPeer(state, [&] {
        return bench::drawWindowOnce(state, source, "speechPanel", &conversation.panel);
    });
}

void BM_MessageListCopy(benchmark::State& state) {
    FullConversation conversation;
    for (auto _ : state) {
        std::vector<SpeechMessage> copy = *conversation.manager->messages;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_AppendUntilTheLogIsCurrent(benchmark::State& state) {
    FullConversation conversation;
    auto* log = conversation.panel.conversation();
    for (auto _ : state) {
        conversation.append();
        benchmark::DoNotOptimize(
            log->data(log->index(log->rowCount() - 1), SpeechConversationModel::TextRole));
    }
    if (log->rowCount() != 500) state.SkipWithError("the log lost track of the conversation");
}

BENCHMARK(BM_SpeechAreaComplete)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MessageListCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendUntilTheLogIsCurrent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
