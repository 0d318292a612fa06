#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/remote/TelegramOffsetFile.h"
#include "engine/remote/TelegramUpdates.h"
#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "tests/engine/remote/ChannelFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace qivra {
namespace {

using testing::ChannelFixture;
using testing::channelJson;
using testing::LoopbackHttpServer;
using testing::storeJson;

constexpr const char* sentinel = "SENTINEL-4242:token";
constexpr const char* noUpdates = R"({"ok":true,"result":[]})";

Json update(std::int64_t id, Json message) {
    return {{"update_id", id}, {"message", std::move(message)}};
}

// Sent `age` before the fixture's clock starts.
Json textMessage(std::int64_t chat, std::int64_t from, const std::string& text,
                 platform::Duration age = {}) {
    const auto sent = platform::VirtualTimeLoop::defaultStart() - age;
    return {{"chat", {{"id", chat}}},
            {"from", {{"id", from}, {"first_name", "Alice"}}},
            {"date", std::chrono::floor<std::chrono::seconds>(sent.time_since_epoch()).count()},
            {"text", text}};
}

std::string updatesBody(Json updates) {
    return Json{{"ok", true}, {"result", std::move(updates)}}.dump();
}

// Telegram on, allowed 12345 and the group -1001, the bot token in the keyring.
class TelegramChannel : public ::testing::Test {
protected:
    ChannelManager& startTelegram(bool realTime = false) {
        Json telegram = channelJson("telegram", true, {"12345", "-1001"});
        telegram["apiToken"] = sentinel;
        fixture.writeStore(storeJson(Json::array({telegram})));
        ChannelManager& manager = fixture.build(api.baseURL(), realTime);
        manager.start(std::make_shared<const DataStore>(testing::helloStore()));
        manager.waitUntilIdle();
        return manager;
    }
    // Lets the next poll happen and its messages be handled.
    void nextPoll() {
        fixture.loop.advanceBy(platform::seconds(1));
        fixture.manager->waitUntilIdle();
        fixture.loop.runUntilIdle();
    }
    std::vector<std::string> polls() const {
        std::vector<std::string> paths;
        for (const auto& request : api.requests())
            if (request.method == "GET") paths.push_back(request.path);
        return paths;
    }

    platform::SystemLogCapture log;
    LoopbackHttpServer api;
    ChannelFixture fixture;
};

TEST_F(TelegramChannel, PollsWithTheOffsetAndRunsAllowedMessages) {
    api.respond(200, noUpdates);
    api.queueResponse(200,
                      updatesBody(Json::array(
                          {update(7, textMessage(12345, 12345, "!qivra hello")),
                           update(8, {{"chat", {{"id", 12345}}}, {"sticker", Json::object()}})})));
    startTelegram();
    EXPECT_TRUE(polls().empty());
    nextPoll();
    nextPoll();
    const auto paths = polls();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], std::string("/bot") + sentinel + "/getUpdates?offset=0&timeout=30");
    EXPECT_EQ(paths[1], std::string("/bot") + sentinel + "/getUpdates?offset=9&timeout=30");
    ASSERT_EQ(fixture.runs().size(), 1u);
    EXPECT_EQ(log.count("[ChannelManager] Telegram from 12345 (Alice): !qivra hello"), 1u);
    // The reply goes to the sender.
    const auto requests = api.requests();
    const auto reply = std::find_if(requests.begin(), requests.end(),
                                    [](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(reply, requests.end());
    EXPECT_EQ(reply->path, std::string("/bot") + sentinel + "/sendMessage");
    EXPECT_EQ(Json::parse(reply->body), (Json{{"chat_id", "12345"}, {"text", "Running 'Hello'."}}));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(sentinel), std::string::npos) << line;
}

// The process is killed right after a message ran, before a poll confirmed
// it, so Telegram sends it again (the fake sends update 7 on every poll):
// the next start confirms it instead of running it a second time. What a
// kill leaves is what is on disk when the message runs; the next start reads
// exactly that.
TEST_F(TelegramChannel, AMessageHandledJustBeforeAKillRunsOnce) {
    api.respond(200,
                updatesBody(Json::array({update(7, textMessage(12345, 12345, "!qivra hello"))})));
    const auto offsetFile = fixture.storeFile().parent_path() / "TelegramOffset.json";
    std::vector<std::optional<std::string>> onDiskAtRun;
    ChannelManager& manager = startTelegram();
    manager.setOnRunShortcut(
        [&](EntityID) { onDiskAtRun.push_back(platform::readWholeFile(offsetFile)); });
    nextPoll();
    ASSERT_EQ(onDiskAtRun.size(), 1u);
    ASSERT_TRUE(onDiskAtRun[0]) << "nothing on disk when the message ran";
    ASSERT_EQ(polls().size(), 1u);

    fixture.manager.reset();
    platform::writeFileAtomically(offsetFile, *onDiskAtRun[0]);
    startTelegram();
    nextPoll();
    nextPoll();
    const auto paths = polls();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], std::string("/bot") + sentinel + "/getUpdates?offset=8&timeout=30");
    EXPECT_TRUE(fixture.runs().empty());
    const auto kept = platform::readWholeFile(offsetFile);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->find("token"), std::string::npos);
    EXPECT_EQ(kept->find(sentinel), std::string::npos);
}

// Sent while the computer was off: read 11 minutes later, the command is
// answered and noted, never run; one 9 minutes old still runs.
TEST_F(TelegramChannel, ACommandReadMoreThanTenMinutesAfterItWasSentDoesNotRun) {
    api.respond(200, noUpdates);
    api.queueResponse(
        200, updatesBody(Json::array(
                 {update(7, textMessage(12345, 12345, "!qivra hello", std::chrono::minutes(11))),
                  update(8, textMessage(12345, 12345, "!qivra hello", std::chrono::minutes(9)))})));
    ChannelManager& manager = startTelegram();
    std::vector<std::string> notes;
    manager.setOnNotRun([&](const std::string& note) { notes.push_back(note); });
    nextPoll();
    EXPECT_EQ(fixture.runs().size(), 1u);
    EXPECT_EQ(notes, std::vector<std::string>{"A command from telegram sender 12345 arrived too "
                                              "late and was not run: !qivra hello"});
    std::vector<Json> replies;
    for (const auto& request : api.requests())
        if (request.method == "POST") replies.push_back(Json::parse(request.body)["text"]);
    EXPECT_THAT(replies, ::testing::UnorderedElementsAre(
                             "This command arrived too late and was not run.", "Running 'Hello'."));
}

TEST_F(TelegramChannel, ARefusedPollIsSilentAndPollingGoesOn) {
    api.respond(200, noUpdates);
    api.queueResponse(200, R"({"ok":false,"error_code":401,"description":"Unauthorized"})");
    startTelegram();
    const auto linesBefore = log.lines().size();
    nextPoll();
    EXPECT_EQ(log.lines().size(), linesBefore);
    EXPECT_EQ(polls().size(), 1u);
    nextPoll();
    EXPECT_EQ(polls().size(), 2u);
    EXPECT_TRUE(fixture.runs().empty());
}

TEST_F(TelegramChannel, AGroupMemberIsJudgedByTheirOwnId) {
    api.respond(200, noUpdates);
    api.queueResponse(
        200, updatesBody(Json::array({update(1, textMessage(-1001, 777, "!qivra hello")),
                                      update(2, textMessage(-1001, 12345, "!qivra hello"))})));
    startTelegram();
    nextPoll();
    EXPECT_EQ(log.count("[ChannelManager] Sender '777' not in allowed list for telegram"), 1u);
    EXPECT_EQ(fixture.runs().size(), 1u);
    // The stranger hears nothing; the allowed member is answered in person.
    std::vector<std::string> chats;
    for (const auto& request : api.requests())
        if (request.method == "POST") chats.push_back(Json::parse(request.body)["chat_id"]);
    EXPECT_EQ(chats, std::vector<std::string>{"12345"});
}

TEST_F(TelegramChannel, TransportErrorsNeverLogTheToken) {
    Json telegram = channelJson("telegram", true, {"12345"});
    telegram["apiToken"] = sentinel;
    fixture.writeStore(storeJson(Json::array({telegram})));
    ChannelManager& manager = fixture.build("http://127.0.0.1:9");  // nothing listens there
    manager.start(std::make_shared<const DataStore>(testing::helloStore()));
    manager.waitUntilIdle();
    for (int i = 0; i < 3; ++i)
        nextPoll();
    manager.sendReply({platform::Uuid::random(), ChannelType::telegram, "12345", {}, "x", {}, true},
                      "reply");
    manager.waitUntilIdle();
    fixture.loop.runUntilIdle();
    EXPECT_EQ(log.count("Telegram reply error"), 1u);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("SENTINEL"), std::string::npos) << line;
}

TEST_F(TelegramChannel, StopCancelsAPendingPoll) {
    api.hang();
    ChannelManager& manager = startTelegram(true);
    api.waitForRequests(1);
    const auto began = std::chrono::steady_clock::now();
    manager.stop();
    manager.waitUntilIdle();
    // Well inside the 35 s the poll could otherwise take.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    api.release();
}

TEST(TelegramUpdates, SkipsWhatIsNoTextMessageFromAUser) {
    const std::string body = updatesBody(Json::array(
        {update(3, {{"chat", {{"id", 5}}}, {"text", "no sender"}}), Json{{"update_id", "4"}},
         Json{{"update_id", 5}, {"edited_message", textMessage(5, 5, "x")}}, Json(42),
         update(6, {{"from", {{"id", 5}}}, {"text", "undated"}}),
         update(7, {{"from", {{"id", 5}}}, {"text", "far future"}, {"date", 1e300}}),
         update(8, {{"from", {{"id", 5}}}, {"text", "overflows"}, {"date", INT64_MAX}})}));
    const auto updates = telegram::parseUpdates(body, 0);
    EXPECT_TRUE(updates.messages.empty());
    EXPECT_EQ(updates.nextOffset, 9);
    EXPECT_FALSE(telegram::parseUpdates("[]", 0).nextOffset);
    EXPECT_FALSE(telegram::parseUpdates(R"({"ok":true,"result":{}})", 0).nextOffset);
}

TEST(TelegramUpdates, SkipsWhatWasHandedOverBefore) {
    const std::string body =
        updatesBody(Json::array({update(9, textMessage(5, 5, "new")),
                                 update(7, textMessage(5, 5, "old")), update(8, Json::object())}));
    const auto updates = telegram::parseUpdates(body, 8);
    ASSERT_EQ(updates.messages.size(), 1u);
    EXPECT_EQ(updates.messages[0].text, "new");
    EXPECT_EQ(updates.messages[0].timestamp,
              std::chrono::floor<std::chrono::seconds>(platform::VirtualTimeLoop::defaultStart()));
    EXPECT_EQ(updates.nextOffset, 10);
    EXPECT_FALSE(telegram::parseUpdates(updatesBody(Json::array({update(7, Json::object())})), 8)
                     .nextOffset);
}

// The offset kept on disk: private, per bot, and read back only for that bot.
TEST(TelegramOffsetFile, KeepsTheOffsetOfOneBotPrivately) {
    testing::TempFolder folder;
    const auto file = folder / "TelegramOffset.json";
    const TelegramOffsetFile offsets(file);
    EXPECT_EQ(offsets.load("4242"), 0);
    offsets.store("4242", 81);
    EXPECT_EQ(offsets.load("4242"), 81);
    EXPECT_EQ(offsets.load("1"), 0);  // another bot's update ids are not ours
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(TelegramOffsetFile::botID(sentinel), "SENTINEL-4242");
    EXPECT_EQ(TelegramOffsetFile::botID("no-colon"), "");
    for (const char* bad : {"", "[]", R"({"bot":"4242","offset":"81"})",
                            R"({"bot":"4242","offset":-5})", R"({"bot":4242,"offset":81})"}) {
        platform::writeFileAtomically(file, bad);
        EXPECT_EQ(offsets.load("4242"), 0) << bad;
    }
}

}  // namespace
}  // namespace qivra
