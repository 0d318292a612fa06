#include "engine/remote/ChannelManager.h"

#include <gtest/gtest.h>

#include "platform/log/SystemLog.h"
#include "tests/engine/remote/ChannelFixture.h"

namespace qivra {
namespace {

using testing::ChannelFixture;
using testing::channelJson;
using testing::keyringService;
using testing::storeJson;

Json tokensStore() {
    Json telegram = channelJson("telegram", true);
    telegram["apiToken"] = "abc\n";
    Json store = storeJson(Json::array({telegram}));
    store["webhookAuthToken"] = "plainhook";
    return store;
}

TEST(ChannelManager, BuildingMovesPlainTokensIntoTheKeyring) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.writeStore(tokensStore());
    fixture.build();

    const Json written = fixture.readStore();
    EXPECT_EQ(written["configs"][0]["apiToken"], "<keychain>");
    EXPECT_EQ(written["webhookAuthToken"], "<keychain>");
    EXPECT_EQ(fixture.fileMode(), 0600u);
    EXPECT_EQ(fixture.keyring.item(keyringService, "channel-telegram-api-token"), "abc");
    EXPECT_EQ(fixture.keyring.item(keyringService, "channel-webhook-auth-token"), "plainhook");
    EXPECT_EQ(log.count("[ChannelManager] Migrated channel tokens into the keyring"), 1u);
    EXPECT_EQ(fixture.manager->apiToken(ChannelType::telegram), "abc");
    // Pretty with sorted keys.
    const std::string text = platform::readWholeFile(fixture.storeFile()).value();
    EXPECT_LT(text.find("\"configs\""), text.find("\"isGloballyEnabled\""));
    EXPECT_LT(text.find("\"isGloballyEnabled\""), text.find("\"webhookAuthToken\""));
    EXPECT_NE(text.find("\n  "), std::string::npos);
}

TEST(ChannelManager, AFailingKeyringLeavesTheFileAsItWas) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.keyring.setFailing(true);
    fixture.writeStore(tokensStore());
    const std::string before = platform::readWholeFile(fixture.storeFile()).value();
    fixture.build();

    EXPECT_EQ(platform::readWholeFile(fixture.storeFile()), before);
    EXPECT_EQ(log.count("Migrated channel tokens"), 0u);
    EXPECT_EQ(log.count("Could not move the channel token into the keyring"), 1u);
    EXPECT_EQ(fixture.manager->apiToken(ChannelType::telegram), "abc\n");
}

TEST(ChannelManager, AnUnknownChannelTypeGivesTheDefaultsAsAWhole) {
    ChannelFixture fixture;
    fixture.writeStore(
        storeJson(Json::array({channelJson("telegram", true), channelJson("matrix", true)})));
    fixture.build();
    const ChannelStore store = fixture.manager->channelStore();
    ASSERT_EQ(store.configs.size(), 7u);
    for (const auto& config : store.configs)
        EXPECT_FALSE(config.isEnabled);
    EXPECT_EQ(store.configs[3].triggerPrefix, "/qivra ");
    EXPECT_EQ(store.webhookPort, 9823);
    EXPECT_FALSE(store.isGloballyEnabled);
    EXPECT_TRUE(store.webhookBindLocalhost);
    // Defaults reach the disk only when something saves; the folder is private.
    EXPECT_NE(fixture.readStore()["configs"][1]["channelType"], "whatsApp");
    fixture.manager->save();
    fixture.manager->waitUntilIdle();
    EXPECT_EQ(fixture.readStore()["configs"][1]["channelType"], "whatsApp");
    EXPECT_EQ(fixture.fileMode(), 0600u);
}

// One typo in a hand-edited file: the file is kept as it was, the log names
// it with the decode error, and no setting is blamed.
TEST(ChannelManager, AChannelFileThatDoesNotDecodeIsKeptAsideAndTheLogNamesIt) {
    const std::string valid = storeJson(Json::array({channelJson("slack", true, {"U1"})})).dump(2);
    std::string trailingComma = valid;
    trailingComma.insert(trailingComma.rfind('}') - 1, ",");
    std::string misspeltType = valid;
    misspeltType.replace(misspeltType.find("\"slack\""), 7, "\"slakc\"");
    struct Case {
        std::string text;
        std::string error;
    };
    for (const auto& [text, error] : std::vector<Case>{
             {trailingComma, ": The data isn't valid JSON: "},
             {misspeltType, "slakc"},
         }) {
        platform::SystemLogCapture log;
        ChannelFixture fixture;
        std::filesystem::create_directories(fixture.storeFile().parent_path());
        platform::writeFileAtomically(fixture.storeFile(), text);
        ChannelManager& manager = fixture.build();
        manager.start(std::make_shared<const DataStore>(testing::helloStore()));
        manager.waitUntilIdle();

        const auto kept =
            fixture.storeFile().parent_path() / "ChannelStore.undecodable-20260101T000000Z.json";
        EXPECT_EQ(platform::readWholeFile(kept), text);
        EXPECT_FALSE(std::filesystem::exists(fixture.storeFile())) << "no default replaced it";
        const auto lines = log.lines();
        const auto named = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with("[ChannelManager] " + fixture.storeFile().string() +
                                    " could not be decoded and was kept as " + kept.string() +
                                    ": ");
        });
        ASSERT_NE(named, lines.end()) << text;
        EXPECT_NE(named->find(error), std::string::npos) << *named;
        EXPECT_EQ(log.count("Globally disabled"), 0u);
        EXPECT_EQ(
            log.count("[ChannelManager] Not starting adapters: ChannelStore.json was kept aside"),
            1u);
        manager.stop();
        manager.waitUntilIdle();
    }
}

TEST(ChannelManager, AFreshFolderIsPrivate) {
    ChannelFixture fixture;
    fixture.build();
    fixture.manager->save();
    fixture.manager->waitUntilIdle();
    struct stat info {};
    ASSERT_EQ(::stat(fixture.storeFile().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(fixture.fileMode(), 0600u);
}

ChannelMessage telegramMessage(std::string sender, std::string text,
                               std::optional<std::string> name = std::nullopt) {
    return {platform::Uuid::random(),
            ChannelType::telegram,
            std::move(sender),
            std::move(name),
            std::move(text),
            {},
            true};
}

TEST(ChannelManager, DecidesEachMessage) {
    struct Case {
        std::string sender;
        std::optional<std::string> name;
        std::string text;
        std::optional<std::string> reply;
        bool runsHello;
    };
    const std::vector<Case> cases{
        {"12345", std::nullopt, "!QIVRA   hello ", "Running 'Hello'.", true},
        {"999", "Alice", "!qivra hello", "Sender not authorized.", false},
        {"alice", std::nullopt, "!qivra hello", "Running 'Hello'.", true},
        {"12345", std::nullopt, "!qivra", std::nullopt, false},
        {"12345", std::nullopt, "hello", std::nullopt, false},
        {"12345", std::nullopt, "!qivra nope", "Shortcut 'nope' not found.", false},
        {"12345", std::nullopt, "!qivra old", "Shortcut 'old' is currently disabled.", false},
    };
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.writeStore(storeJson(Json::array({channelJson("telegram", true, {"12345", "Alice"})})));
    ChannelManager& manager = fixture.build();
    const DataStore store = testing::helloStore();
    for (const auto& c : cases) {
        const auto before = fixture.runs().size();
        EXPECT_EQ(manager.processIncomingMessage(telegramMessage(c.sender, c.text, c.name), store),
                  c.reply)
            << c.text << " from " << c.sender;
        const auto runs = fixture.runs();
        EXPECT_EQ(runs.size(), before + (c.runsHello ? 1 : 0)) << c.text;
        if (c.runsHello) {
            EXPECT_EQ(runs.back(), store.shortcuts[0].id);
        }
    }
    EXPECT_EQ(log.count("[ChannelManager] Sender '999' not in allowed list for telegram"), 1u);
}

TEST(ChannelManager, PrefixWithoutBlankAndDenyAll) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.writeStore(storeJson(Json::array(
        {channelJson("telegram", true, {"1"}, "go"), channelJson("slack", true, {}, "/qivra ")})));
    ChannelManager& manager = fixture.build();
    const DataStore store = testing::helloStore();
    EXPECT_EQ(manager.processIncomingMessage(telegramMessage("1", "go"), store),
              "No shortcut name provided after 'go'.");
    ChannelMessage slack{
        platform::Uuid::random(), ChannelType::slack, "U1", {}, "anything", {}, true};
    EXPECT_EQ(manager.processIncomingMessage(slack, store), "Sender not authorized.");
    EXPECT_EQ(log.count("[ChannelManager] Sender 'U1' rejected — allowedSenders is empty "
                        "(deny-all default)"),
              1u);
    // Not configured for this channel: not for us.
    ChannelMessage teams = slack;
    teams.channelType = ChannelType::teams;
    EXPECT_EQ(manager.processIncomingMessage(teams, store), std::nullopt);
}

TEST(ChannelManager, GloballyOffStartsNothingYetRuns) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    Json telegram = channelJson("telegram", true, {"1"});
    telegram["apiToken"] = "t";
    fixture.writeStore(
        storeJson(Json::array({telegram, channelJson("slack", true, {"U1"})}), false));
    ChannelManager& manager = fixture.build();
    manager.start(std::make_shared<const DataStore>(testing::helloStore()));
    manager.waitUntilIdle();
    EXPECT_TRUE(manager.isRunning());
    EXPECT_FALSE(fixture.listener.isListening());
    EXPECT_EQ(log.count("[ChannelManager] Globally disabled — not starting adapters"), 1u);
    EXPECT_EQ(
        manager.processIncomingMessage(telegramMessage("1", "!qivra hello"), testing::helloStore()),
        std::nullopt);
    manager.stop();
    manager.waitUntilIdle();
    EXPECT_FALSE(manager.isRunning());
    EXPECT_EQ(log.count("[ChannelManager] Stopped all adapters"), 1u);
}

TEST(ChannelManager, SetAPITokenKeepsTheTokenInTheKeyringOnly) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.build();
    EXPECT_TRUE(fixture.manager->setAPIToken(" fresh \n", ChannelType::telegram));
    EXPECT_EQ(fixture.keyring.item(keyringService, "channel-telegram-api-token"), "fresh");
    EXPECT_EQ(fixture.readStore()["configs"][2]["apiToken"], "<keychain>");
    fixture.manager->setAPIToken(std::nullopt, ChannelType::telegram);
    EXPECT_EQ(fixture.keyring.item(keyringService, "channel-telegram-api-token"), std::nullopt);
    EXPECT_FALSE(fixture.readStore()["configs"][2].contains("apiToken"));

    // No plaintext fallback: without a keyring the new token is not kept
    // anywhere, and one line says so.
    fixture.keyring.setFailing(true);
    const auto before = platform::readWholeFile(fixture.storeFile());
    EXPECT_FALSE(fixture.manager->setAPIToken("typed-secret", ChannelType::telegram));
    EXPECT_EQ(platform::readWholeFile(fixture.storeFile()), before);
    EXPECT_EQ(before.value_or("").find("typed-secret"), std::string::npos);
    EXPECT_EQ(fixture.manager->apiToken(ChannelType::telegram), std::nullopt);
    EXPECT_EQ(log.count("[ChannelManager] The telegram token was not saved: no keyring answers, "
                        "and a token is never written to ChannelStore.json in clear."),
              1u);
    EXPECT_EQ(log.count("typed-secret"), 0u);
    EXPECT_EQ(fixture.fileMode(), 0600u);
}

}  // namespace
}  // namespace qivra
