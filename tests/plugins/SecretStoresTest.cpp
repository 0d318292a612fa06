#include <gtest/gtest.h>

#include "platform/log/SystemLog.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "plugins/files-system/NetworkCredentialStore.h"
#include "plugins/input-text-scripts/AIActionKeyStore.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {
namespace {

constexpr const char* service = "com.halvane.qivrapro";

TEST(SecretMarkerTest, MarkerIsExactPlaintextIsTrimmed) {
    const struct {
        std::optional<std::string> value;
        bool isMarker;
        bool isPlaintext;
    } cases[] = {
        {"<keychain>", true, false},
        {" <keychain>", false, false},
        {" <keychain>\n", false, false},
        {std::nullopt, false, false},
        {"", false, false},
        {" \t\n", false, false},
        {"sk-live", false, true},
        {"<Keychain>", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretMarker::isMarker(c.value), c.isMarker) << c.value.value_or("(absent)");
        EXPECT_EQ(SecretMarker::isPlaintextSecret(c.value), c.isPlaintext)
            << c.value.value_or("(absent)");
    }
}

class AIActionKeyStoreTest : public ::testing::Test {
protected:
    std::optional<std::string> stored(const std::string& provider) const {
        return keyring.item(service, AIActionKeyStore::account(provider));
    }

    platform::SimulatedSecretStore keyring;
    AIActionKeyStore keys{keyring};
    platform::SystemLogCapture log;
};

TEST_F(AIActionKeyStoreTest, AccountNormalisesTheProvider) {
    EXPECT_EQ(AIActionKeyStore::account(""), "ai-action-openai-api-key");
    EXPECT_EQ(AIActionKeyStore::account("OpenAI"), "ai-action-openai-api-key");
    EXPECT_EQ(AIActionKeyStore::account("openai\n"), "ai-action-openai-api-key");
    EXPECT_EQ(AIActionKeyStore::account(" Anthropic "), "ai-action-anthropic-api-key");
}

TEST_F(AIActionKeyStoreTest, SavingBlanksRemovesTheItem) {
    keys.save("anthropic", "  sk-ant  ");
    EXPECT_EQ(stored("anthropic"), "sk-ant");
    EXPECT_EQ(keys.load("Anthropic"), "sk-ant");
    keys.save("anthropic", "   ");
    EXPECT_EQ(stored("anthropic"), std::nullopt);
    EXPECT_EQ(keys.load("anthropic"), "");
}

TEST_F(AIActionKeyStoreTest, MigrateLeavesParametersWithoutATypedKeyAlone) {
    for (const AnyCodable& apiKey : {AnyCodable(42), AnyCodable("   "), AnyCodable("<keychain>")}) {
        AnyCodableMap data{{"apiKey", apiKey}, {"provider", "openai"}};
        const AnyCodableMap before = data;
        EXPECT_FALSE(keys.migrate(data));
        EXPECT_EQ(data, before);
    }
    AnyCodableMap withoutKey{{"provider", "openai"}};
    EXPECT_FALSE(keys.migrate(withoutKey));
    EXPECT_EQ(keyring.itemCount(), 0u);
}

TEST_F(AIActionKeyStoreTest, MigrateMovesTheTrimmedKeyAndKeepsAnEarlierStoredOne) {
    AnyCodableMap data{{"provider", "Anthropic"}, {"apiKey", "  sk-first \n"}, {"model", "m"}};
    EXPECT_TRUE(keys.migrate(data));
    EXPECT_EQ(data.at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(data.at("model"), AnyCodable("m"));
    EXPECT_EQ(stored("anthropic"), "sk-first");
    EXPECT_FALSE(keys.migrate(data)) << "its own output is not moved again";

    data["apiKey"] = "sk-second";
    EXPECT_TRUE(keys.migrate(data));
    EXPECT_EQ(data.at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(stored("anthropic"), "sk-first");
}

TEST_F(AIActionKeyStoreTest, FailingKeyringKeepsTheKeyInTheCommandAndLogsOnce) {
    keyring.setFailing(true);
    AnyCodableMap first{{"apiKey", "sk-secret-one"}};
    AnyCodableMap second{{"apiKey", "sk-secret-two"}};
    EXPECT_FALSE(keys.migrate(first));
    EXPECT_FALSE(keys.migrate(second));
    EXPECT_EQ(first.at("apiKey"), AnyCodable("sk-secret-one"));
    EXPECT_EQ(second.at("apiKey"), AnyCodable("sk-secret-two"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("sk-"), std::string::npos) << "no secret in the log";

    keyring.setFailing(false);
    EXPECT_TRUE(keys.migrate(first));
    EXPECT_EQ(stored("openai"), "sk-secret-one");
}

TEST_F(AIActionKeyStoreTest, ResolveKeyPrefersTheStoredKeyAndStoresATypedOne) {
    EXPECT_EQ(keys.resolveKey("openai", {{"apiKey", " sk-typed "}}), "sk-typed");
    EXPECT_EQ(stored("openai"), "sk-typed");
    EXPECT_EQ(keys.resolveKey("openai", {{"apiKey", "sk-other"}}), "sk-typed");
    EXPECT_EQ(keys.resolveKey("anthropic", {{"apiKey", "<keychain>"}}), "");
}

class NetworkCredentialStoreTest : public ::testing::Test {
protected:
    platform::SimulatedSecretStore keyring;
    NetworkCredentialStore passwords{keyring};
    platform::SystemLogCapture log;
};

TEST_F(NetworkCredentialStoreTest, MigrateCopiesOldKeysAndMovesThePassword) {
    AnyCodableMap data{{"Server", "SMB://NAS.local"},
                       {"User", "Ana"},
                       {"Password", "pw"},
                       {"Config", "Home"},
                       {"Directory", "share"}};
    EXPECT_TRUE(passwords.migrate(data));
    EXPECT_EQ(data.at("server"), AnyCodable("SMB://NAS.local"));
    EXPECT_EQ(data.at("username"), AnyCodable("Ana"));
    EXPECT_EQ(data.at("locationName"), AnyCodable("Home"));
    EXPECT_EQ(data.at("directory"), AnyCodable("share"));
    EXPECT_EQ(data.at("Server"), AnyCodable("SMB://NAS.local")) << "old keys stay";
    EXPECT_EQ(data.at("password"), AnyCodable("<keychain>"));
    EXPECT_FALSE(data.contains("Password"));
    EXPECT_EQ(keyring.item(service, "network.smb://nas.local|ana"), "pw");
    EXPECT_EQ(passwords.resolve(data), "pw");
}

TEST_F(NetworkCredentialStoreTest, OldKeyNamesChangeTheParametersEvenWithoutAPassword) {
    AnyCodableMap data{{"Server", "nas"}};
    EXPECT_FALSE(passwords.migrate(data));
    EXPECT_EQ(data.at("server"), AnyCodable("nas"));
}

TEST_F(NetworkCredentialStoreTest, PasswordHeldAsUtf16BytesIsMovedToo) {
    // "pä" in UTF-16 with a little-endian byte order mark.
    AnyCodableMap data{{"server", "nas"}, {"password", Bytes{0xFF, 0xFE, 'p', 0, 0xE4, 0}}};
    EXPECT_EQ(NetworkCredentialStore::plainPassword(data), "p\xC3\xA4");
    EXPECT_TRUE(passwords.migrate(data));
    EXPECT_EQ(keyring.item(service, "network.nas|"), "p\xC3\xA4");
}

TEST_F(NetworkCredentialStoreTest, PasswordsWithoutAServerOrInsideTheAddressMoveToo) {
    AnyCodableMap noServer{{"username", "Ana"}, {"password", "pw"}};
    EXPECT_TRUE(passwords.migrate(noServer));
    EXPECT_EQ(noServer.at("password"), AnyCodable("<keychain>"));
    EXPECT_EQ(keyring.item(service, "network.|ana"), "pw");
    EXPECT_EQ(passwords.resolve(noServer), "pw");

    AnyCodableMap inAddress{{"Server", "smb://Bob:sec%3Aret@NAS/share"}, {"User", "Bob"}};
    EXPECT_TRUE(passwords.migrate(inAddress));
    EXPECT_EQ(inAddress.at("server"), AnyCodable("smb://Bob@NAS/share"));
    EXPECT_EQ(inAddress.at("Server"), AnyCodable("smb://Bob@NAS/share"));
    EXPECT_EQ(inAddress.at("password"), AnyCodable("<keychain>"));
    EXPECT_EQ(keyring.item(service, "network.smb://bob@nas/share|bob"), "sec:ret");
    EXPECT_FALSE(NetworkCredentialStore::holdsTypedPassword(inAddress));
    EXPECT_EQ(passwords.resolve(inAddress), "sec:ret");

    // A different password in the password key wins; the address keeps its own.
    AnyCodableMap both{{"server", "smb://bob:old@nas"}, {"password", "new"}};
    EXPECT_TRUE(passwords.migrate(both));
    EXPECT_EQ(keyring.item(service, "network.smb://bob@nas|"), "new");
    EXPECT_EQ(both.at("server"), AnyCodable("smb://bob:old@nas"));
    EXPECT_TRUE(NetworkCredentialStore::holdsTypedPassword(both));
}

TEST_F(NetworkCredentialStoreTest, WithoutAKeyringTheAddressKeepsItsPasswordAndOneLineSaysWhy) {
    keyring.setFailing(true);
    AnyCodableMap data{{"server", "smb://bob:hunter2@nas"}};
    const AnyCodableMap before = data;
    EXPECT_FALSE(passwords.migrate(data));
    EXPECT_FALSE(passwords.migrate(data));
    EXPECT_EQ(data, before);
    EXPECT_TRUE(NetworkCredentialStore::holdsTypedPassword(data));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("hunter2"), std::string::npos) << "no secret in the log";
}

TEST_F(NetworkCredentialStoreTest, FailingKeyringLeavesThePasswordWhereItWas) {
    keyring.setFailing(true);
    AnyCodableMap data{{"server", "nas"}, {"Password", "pw"}};
    EXPECT_FALSE(passwords.migrate(data));
    EXPECT_EQ(data.at("Password"), AnyCodable("pw"));
    EXPECT_FALSE(data.contains("password"));
}

}  // namespace
}  // namespace qivra::plugins
