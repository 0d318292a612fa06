#include <gtest/gtest.h>

#include <optional>

#include "engine/QVEngine.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/SecretServiceStore.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

// The engine moves a typed API key and an HTTP request's Authorization
// header into the desktop's real keyring.
TEST(SecretMigrationKeyringTest, CreationMovesAPlainApiKeyIntoGnomeKeyring) {
    testing::TempFolder root;
    std::optional<testing::GnomeKeyring> gnomeKeyring;
    ASSERT_NO_THROW(gnomeKeyring.emplace(root / "keyring"));

    const auto dataFolder = root / "data" / "qivra-pro" / "store";
    DataStore store;
    store.actions.push_back(
        {EntityID(1), "Ask", "AIAction", {{"apiKey", "sk-live-987654"}, {"provider", "openai"}}});
    store.actions.push_back({EntityID(2),
                             "Greet",
                             "WebAPIAction",
                             {{"url", "http://127.0.0.1:8080/items"},
                              {"headers", R"({"Authorization": "Bearer t0k3n"})"}}});
    std::filesystem::create_directories(dataFolder);
    platform::writeFileAtomically(dataFolder / "DataStore.json", store.encodeDocument());

    platform::SecretServiceStore keyring;  // outlives the seams' workers
    testing::SimulatedEngineSeams seams(root.path());
    auto engine = QVEngine::create(seams.dependencies(keyring, seams.detector));
    seams.loop.runUntilIdle();  // the keyring is used on the save worker

    EXPECT_EQ(engine->dataStore->actions[0].data.at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(keyring.read("com.halvane.qivrapro", "ai-action-openai-api-key").secret,
              "sk-live-987654");
    const std::string file = *platform::readWholeFile(dataFolder / "DataStore.json");
    EXPECT_NE(file.find("<keychain>"), std::string::npos);
    EXPECT_EQ(file.find("sk-live"), std::string::npos);
    EXPECT_EQ(engine->dataStore->actions[1].data.at("headers"),
              AnyCodable(R"({"Authorization":"<keychain>"})"));
    EXPECT_EQ(keyring.read("com.halvane.qivrapro", "web-api.127.0.0.1|authorization").secret,
              "Bearer t0k3n");
    EXPECT_EQ(file.find("t0k3n"), std::string::npos);
    const std::string debug =
        platform::readWholeFile(root / "logs" / "qivra_debug.log").value_or("");
    EXPECT_NE(debug.find("Migrated action credentials from DataStore.json into the keyring"),
              std::string::npos);
    EXPECT_EQ(debug.find("sk-live"), std::string::npos);
}

}  // namespace
}  // namespace qivra
