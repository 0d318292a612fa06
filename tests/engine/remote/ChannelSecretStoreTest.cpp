#include "engine/remote/ChannelSecretStore.h"

#include <gtest/gtest.h>

#include "platform/log/SystemLog.h"
#include "tests/engine/remote/ChannelFixture.h"

namespace qivra {
namespace {

using testing::keyringService;

ChannelConfig telegramWith(std::optional<std::string> token) {
    ChannelConfig config = ChannelConfig::defaults()[2];
    config.apiToken = std::move(token);
    return config;
}

TEST(ChannelSecretStore, MovesTrimmedTokensAndLeavesTheMarker) {
    platform::SimulatedSecretStore keyring;
    ChannelSecretStore secrets(keyring);
    ChannelStore store = ChannelStore::newDocument();
    store.configs[2].apiToken = "first\n";
    store.configs.push_back(telegramWith("second"));
    store.webhookAuthToken = "  hook ";

    EXPECT_TRUE(secrets.migrate(store));
    // Two telegram settings share one account: the later token wins.
    EXPECT_EQ(keyring.item(keyringService, "channel-telegram-api-token"), "second");
    EXPECT_EQ(keyring.item(keyringService, "channel-webhook-auth-token"), "hook");
    EXPECT_EQ(store.configs[2].apiToken, "<keychain>");
    EXPECT_EQ(store.configs.back().apiToken, "<keychain>");
    EXPECT_EQ(store.webhookAuthToken, "<keychain>");
    EXPECT_EQ(secrets.apiToken(store.configs[2]), "second");
    EXPECT_EQ(secrets.webhookAuthToken(store), "hook");
    EXPECT_FALSE(secrets.migrate(store));
}

TEST(ChannelSecretStore, ResolvesPlainMarkedAndMissingTokens) {
    platform::SimulatedSecretStore keyring;
    ChannelSecretStore secrets(keyring);
    EXPECT_EQ(ChannelSecretStore::apiTokenAccount(ChannelType::iMessage),
              "channel-imessage-api-token");
    // A plain token is used exactly as stored until it moves.
    EXPECT_EQ(secrets.apiToken(telegramWith(" raw\n")), " raw\n");
    EXPECT_EQ(secrets.apiToken(telegramWith("")), std::nullopt);
    EXPECT_EQ(secrets.apiToken(telegramWith(std::nullopt)), std::nullopt);
    EXPECT_EQ(secrets.apiToken(telegramWith("<keychain>")), std::nullopt);
    keyring.store(keyringService, "channel-telegram-api-token", "   ");
    EXPECT_EQ(secrets.apiToken(telegramWith("<keychain>")), std::nullopt);

    EXPECT_TRUE(secrets.save("channel-telegram-api-token", " t "));
    EXPECT_EQ(keyring.item(keyringService, "channel-telegram-api-token"), "t");
    EXPECT_TRUE(secrets.save("channel-telegram-api-token", " \n"));
    EXPECT_EQ(keyring.item(keyringService, "channel-telegram-api-token"), std::nullopt);
}

TEST(ChannelSecretStore, AFailingKeyringKeepsThePlainTokenAndSaysWhyOnce) {
    platform::SystemLogCapture log;
    platform::SimulatedSecretStore keyring;
    keyring.setFailing(true);
    ChannelSecretStore secrets(keyring);
    ChannelStore store = ChannelStore::newDocument();
    store.configs[2].apiToken = "abc";
    store.webhookAuthToken = "hook";

    EXPECT_FALSE(secrets.migrate(store));
    EXPECT_FALSE(secrets.migrate(store));
    EXPECT_EQ(store.configs[2].apiToken, "abc");
    EXPECT_EQ(store.webhookAuthToken, "hook");
    EXPECT_EQ(log.count("Could not move the channel token into the keyring; it stays in "
                        "ChannelStore.json"),
              1u);
    EXPECT_EQ(log.count("abc"), 0u);
}

}  // namespace
}  // namespace qivra
