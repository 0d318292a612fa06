// What the remote channels refuse to run reaches the engine's activity log.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/remote/ChannelManager.h"
#include "tests/engine/EngineSession.h"
#include "tests/engine/remote/ChannelFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace qivra {
namespace {

// An engine whose channels poll a fake Bot API on a loopback port, on the
// engine's virtual time.
class ChannelActivityTest : public testing::EngineSession {
protected:
    ~ChannelActivityTest() override {
        // The engine stops its channels: before they go.
        if (engine) engine->stop();
        engine.reset();
    }

    void startWithTelegram() {
        Json telegram = testing::channelJson("telegram", true, {"12345"});
        telegram["apiToken"] = "4242:token";
        std::filesystem::create_directories(channelStore.parent_path());
        platform::writeFileAtomically(channelStore,
                                      testing::storeJson(Json::array({telegram})).dump());
        channels.emplace(ChannelManager::Dependencies{keyring, http, listener, messages, loop, loop,
                                                      loop, channelStore, api.baseURL()});
        DataStore store;
        store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Hello"});
        const auto folder = root / "data" / "qivra-pro" / "store";
        std::filesystem::create_directories(folder);
        platform::writeFileAtomically(folder / "DataStore.json", store.encodeDocument());
        auto made = dependencies(keyring, detector);
        made.channels = &*channels;
        engine = QVEngine::create(made);
        loop.runUntilIdle();
        channels->waitUntilIdle();
    }

    testing::LoopbackHttpServer api;
    platform::CurlHttpClient http;
    platform::HttplibListener listener;
    platform::SimMessagesBridge messages;
    std::filesystem::path channelStore = root / "channels" / "ChannelStore.json";
    std::optional<ChannelManager> channels;
};

TEST_F(ChannelActivityTest, ACommandThatArrivedTooLateIsNotedAndNotRun) {
    const auto sent =
        std::chrono::floor<std::chrono::seconds>(loop.now() - std::chrono::minutes(11));
    api.respond(200, R"({"ok":true,"result":[]})");
    api.queueResponse(200,
                      Json{{"ok", true},
                           {"result", Json::array({{{"update_id", 1},
                                                    {"message",
                                                     {{"from", {{"id", 12345}}},
                                                      {"date", sent.time_since_epoch().count()},
                                                      {"text", "!qivra Hello"}}}}})}}
                          .dump());
    startWithTelegram();
    ASSERT_TRUE(*engine->isRunning);
    loop.advanceBy(platform::seconds(1));
    channels->waitUntilIdle();
    loop.runUntilIdle();
    const auto logged = entries(*engine);
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Remote: !A command from telegram sender 12345 arrived too late and was "
                        "not run: !qivra Hello"),
              logged.end());
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) { return line.starts_with("Hello:"); }),
              0);
}

}  // namespace
}  // namespace qivra
