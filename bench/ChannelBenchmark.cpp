// Webhook request-to-run latency: a Slack-shaped message posted to the
// webhook until the run callback has the shortcut, with a Telegram long
// poll pending on a fake Bot API that never answers, against the same
// request without Telegram.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/remote/ChannelManager.h"
#include "platform/files/AtomicFile.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttplibListener.h"
#include "platform/sim/SimMessagesBridge.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/support/FreePort.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;

constexpr const char* token = "0123456789ABCDEF0123456789ABCDEF";

class Channels {
public:
    explicit Channels(bool withTelegram) {
        Json configs = Json::array({{{"id", platform::Uuid::random().uuidString()},
                                     {"channelType", "slack"},
                                     {"isEnabled", true},
                                     {"allowedSenders", {"U1"}},
                                     {"triggerPrefix", "/qivra "},
                                     {"sendResultsBack", false}}});
        if (withTelegram) {
            configs.push_back({{"id", platform::Uuid::random().uuidString()},
                               {"channelType", "telegram"},
                               {"isEnabled", true},
                               {"allowedSenders", {"1"}},
                               {"triggerPrefix", "!qivra "},
                               {"apiToken", "bot-token"},
                               {"sendResultsBack", false}});
        }
        botAPI.hang();
        const auto file = folder / "Qivra/ChannelStore.json";
        std::filesystem::create_directories(file.parent_path());
        platform::writeFileAtomically(file, Json{{"configs", configs},
                                                 {"webhookPort", testing::freeLoopbackPort()},
                                                 {"isGloballyEnabled", true},
                                                 {"webhookAuthToken", token}}
                                                .dump());
        manager = std::make_unique<ChannelManager>(ChannelManager::Dependencies{
            keyring, http, listener, messages, threads, threads, clock, file, botAPI.baseURL()});
        manager->setOnRunShortcut([this](EntityID) {
            std::lock_guard lock(mutex);
            ++runs;
            ran.notify_all();
        });
        DataStore store;
        store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Hello"});
        manager->start(std::make_shared<const DataStore>(std::move(store)));
        manager->waitUntilIdle();
        if (withTelegram) botAPI.waitForRequests(1);
        request.url = "http://127.0.0.1:" + std::to_string(listener.boundPort()) + "/";
        request.headers = {{"Authorization", std::string("Bearer ") + token}};
        request.body = R"({"event":{"text":"/qivra Hello","user":"U1"}})";
    }
    ~Channels() {
        manager.reset();
        botAPI.release();
    }

    void runOnce() {
        std::unique_lock lock(mutex);
        const int before = runs;
        lock.unlock();
        http.send(request);
        lock.lock();
        ran.wait(lock, [&] { return runs > before; });
    }

private:
    testing::TempFolder folder;
    testing::LoopbackHttpServer botAPI;
    platform::SimulatedSecretStore keyring;
    platform::CurlHttpClient http;
    platform::HttplibListener listener;
    platform::SimMessagesBridge messages;
    platform::ThreadWorkers threads;
    platform::SystemClock clock;
    std::unique_ptr<ChannelManager> manager;
    platform::HttpRequest request;
    std::mutex mutex;
    std::condition_variable ran;
    int runs = 0;
};

void webhookToRun(benchmark::State& state, bool withTelegram) {
    Channels channels(withTelegram);
    for (auto _ : state)
        channels.runOnce();
}

void BM_WebhookToRun(benchmark::State& state) {
    webhookToRun(state, false);
}
void BM_WebhookToRunWhileTelegramPolls(benchmark::State& state) {
    webhookToRun(state, true);
}

BENCHMARK(BM_WebhookToRun)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_WebhookToRunWhileTelegramPolls)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
