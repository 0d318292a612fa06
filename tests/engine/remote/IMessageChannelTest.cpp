#include <gtest/gtest.h>

#include "engine/remote/IMessageRecords.h"
#include "platform/linux/NoMessagesBridge.h"
#include "platform/log/SystemLog.h"
#include "tests/engine/remote/ChannelFixture.h"

namespace qivra {
namespace {

using testing::ChannelFixture;
using testing::channelJson;
using testing::storeJson;

TEST(IMessageRecords, ReadsRecordsWithTabsAndSkipsBrokenLines) {
    const auto records = imessage::parseRecords(
        "g1\t+111\t!qivra hello\tworld\n"
        "no tabs at all\n"
        "g2\tbuddy\tline one line two\n"
        "\n"
        "g3\tonly two");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "g1");
    EXPECT_EQ(records[0].sender, "+111");
    EXPECT_EQ(records[0].text, "!qivra hello\tworld");
    EXPECT_EQ(records[1].text, "line one line two");
}

TEST(IMessageRecords, KeepsTheNewestIdsWhenCut) {
    imessage::HandledIds ids;
    for (int i = 1; i <= 5001; ++i)
        ASSERT_TRUE(ids.insert("id" + std::to_string(i)));
    EXPECT_EQ(ids.size(), 2500u);
    EXPECT_TRUE(ids.contains("id5001"));
    EXPECT_TRUE(ids.contains("id2502"));
    EXPECT_FALSE(ids.contains("id2501"));
    EXPECT_FALSE(ids.insert("id5000"));
}

TEST(IMessageRecords, SendScriptEscapesQuotesAndBackslashes) {
    EXPECT_EQ(imessage::escapedForScript(R"(say "hi" \ bye)"), R"(say \"hi\" \\ bye)");
    const std::string script = imessage::sendScript("a\"b", R"(x\"y)");
    EXPECT_NE(script.find(R"(buddy "a\"b")"), std::string::npos);
    EXPECT_NE(script.find(R"(send "x\\\"y")"), std::string::npos);
    // The read script turns line breaks inside a text into spaces.
    EXPECT_NE(imessage::readScript().find("{return, linefeed}"), std::string::npos);
}

TEST(IMessageChannel, PollsTheBridgeAndSkipsHandledMessages) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.writeStore(storeJson(Json::array({channelJson("iMessage", true, {"+111"})})));
    const std::string output = "g1\t+111\t!qivra hello\ng2\t+999\t!qivra hello";
    fixture.messages.setScriptOutput(output);
    ChannelManager& manager = fixture.build();
    manager.start(std::make_shared<const DataStore>(testing::helloStore()));
    manager.waitUntilIdle();
    EXPECT_EQ(log.count("[ChannelManager] iMessage adapter started (polling every 5s)"), 1u);

    fixture.loop.advanceBy(platform::seconds(2));
    manager.waitUntilIdle();
    fixture.loop.runUntilIdle();
    EXPECT_EQ(fixture.runs().size(), 1u);
    EXPECT_EQ(log.count("[ChannelManager] Sender '+999' not in allowed list for iMessage"), 1u);
    fixture.loop.advanceBy(platform::seconds(5));
    manager.waitUntilIdle();
    fixture.loop.runUntilIdle();
    EXPECT_EQ(fixture.runs().size(), 1u);

    // Read script, read script again, and the one reply (to the allowed sender).
    const auto scripts = fixture.messages.scripts();
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0], imessage::readScript());
    EXPECT_EQ(scripts[1], imessage::sendScript("+111", "Running 'Hello'."));
}

TEST(IMessageChannel, NoReplyWhenTheChannelKeepsResultsToItself) {
    ChannelFixture fixture;
    Json config = channelJson("iMessage", true, {"+111"});
    config["sendResultsBack"] = false;
    fixture.writeStore(storeJson(Json::array({config})));
    fixture.messages.setScriptOutput("g1\t+111\t!qivra hello");
    ChannelManager& manager = fixture.build();
    manager.start(std::make_shared<const DataStore>(testing::helloStore()));
    manager.waitUntilIdle();
    fixture.loop.advanceBy(platform::seconds(2));
    manager.waitUntilIdle();
    fixture.loop.runUntilIdle();
    EXPECT_EQ(fixture.runs().size(), 1u);
    EXPECT_EQ(fixture.messages.scripts(), std::vector<std::string>{imessage::readScript()});
}

TEST(IMessageChannel, DoesNotStartOnLinuxAndSaysSoOnce) {
    platform::SystemLogCapture log;
    platform::NoMessagesBridge linuxBridge;
    ChannelFixture fixture;
    fixture.writeStore(storeJson(Json::array({channelJson("iMessage", true, {"+111"})})));
    ChannelManager manager({fixture.keyring, fixture.http, fixture.listener, linuxBridge,
                            fixture.loop, fixture.loop, fixture.loop, fixture.storeFile()});
    for (int i = 0; i < 2; ++i) {
        manager.start(std::make_shared<const DataStore>(testing::helloStore()));
        manager.stop();
    }
    manager.waitUntilIdle();
    EXPECT_EQ(log.count("[ChannelManager] iMessage is not available on Linux"), 1u);
    EXPECT_EQ(log.count("iMessage adapter started"), 0u);
}

}  // namespace
}  // namespace qivra
