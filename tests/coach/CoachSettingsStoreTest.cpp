#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "coach/core/CoachSettingsStore.h"
#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

using nlohmann::json;
using Provider = CoachConfig::Provider;
using Field = CoachSettingsStore::Field;

constexpr const char* service = "com.halvane.tovira";

class CoachSettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<CoachSettingsStore> makeStore(PlatformVersion version = {}) {
        return std::make_unique<CoachSettingsStore>(secrets, folder, version, service,
                                                    "coach-api-key");
    }
    std::filesystem::path settingsFile() const { return folder / "settings.json"; }
    std::string fileText() const {
        std::ifstream in(settingsFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    json fileJSON() const { return json::parse(fileText()); }
    void writeFile(const json& contents) {
        std::filesystem::create_directories(folder);
        std::ofstream(settingsFile()) << contents.dump();
    }
    std::optional<std::string> keyItem(const char* account) const {
        return secrets.item(service, account);
    }

    qivra::testing::TempFolder temp;
    std::filesystem::path folder = temp / "data" / "Halvane" / "Tovira";
    qivra::platform::SimulatedSecretStore secrets;
};

TEST_F(CoachSettingsStoreTest, FirstRunWithoutOnDeviceModelWritesNothing) {
    auto store = makeStore();
    EXPECT_EQ(store->provider(), Provider::openai);
    EXPECT_EQ(store->model(), "gpt-4o-mini");
    EXPECT_EQ(store->apiKey(), "");
    EXPECT_EQ(store->temperature(), 0.3);
    EXPECT_EQ(store->maxTokens(), 4096);
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    store->selectProvider(Provider::openai);  // the current one: nothing happens
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    EXPECT_EQ(store->conversationURL("qivra"), folder / "qivra-conversations.json");
}

TEST_F(CoachSettingsStoreTest, TheFolderAndSettingsAreTheUsersAlone) {
    const qivra::testing::ScopedUmask umask(022);
    auto store = makeStore();
    store->setModel("gpt-4o");
    const auto modeOf = [](const std::filesystem::path& path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    EXPECT_EQ(modeOf(temp / "data" / "Halvane"), perms::owner_all);
    EXPECT_EQ(modeOf(folder), perms::owner_all);
    EXPECT_EQ(modeOf(settingsFile()), perms::owner_read | perms::owner_write);
}

TEST_F(CoachSettingsStoreTest, SwitchingBackRestoresModelEndpointAndKey) {
    auto store = makeStore();
    store->setModel("gpt-4o");
    store->setCustomEndpoint("https://proxy.example/v1/chat/completions");
    store->setApiKey(" sk-openai \n");
    EXPECT_EQ(keyItem("coach-api-key.openai"), "sk-openai");

    store->selectProvider(Provider::anthropic);
    EXPECT_EQ(store->model(), "claude-sonnet-4-20250514");
    EXPECT_EQ(store->customEndpoint(), "");
    EXPECT_EQ(store->apiKey(), "");
    store->setApiKey("sk-ant");
    EXPECT_EQ(keyItem("coach-api-key.anthropic"), "sk-ant");

    store->selectProvider(Provider::openai);
    EXPECT_EQ(store->model(), "gpt-4o");
    EXPECT_EQ(store->customEndpoint(), "https://proxy.example/v1/chat/completions");
    EXPECT_EQ(store->apiKey(), "sk-openai");  // stored trimmed
    EXPECT_EQ(store->config().apiKey, "sk-openai");

    const json file = fileJSON();
    EXPECT_EQ(file["provider"], "OpenAI");
    EXPECT_EQ(file["userChoseProvider"], true);
    EXPECT_EQ(file["profiles"]["anthropic"],
              json({{"model", "claude-sonnet-4-20250514"}, {"customEndpoint", ""}}));
    EXPECT_EQ(file["profiles"]["openai"]["model"], "gpt-4o");
    EXPECT_EQ(fileText().find("sk-"), std::string::npos);  // keys live in the keyring only
    EXPECT_EQ(secrets.itemCount(), 2u);

    auto reloaded = makeStore();
    EXPECT_EQ(reloaded->config(), store->config());
    EXPECT_EQ(reloaded->storedKey(Provider::anthropic), "sk-ant");
}

TEST_F(CoachSettingsStoreTest, KeysTypedBeforeASwitchReachTheKeyring) {
    auto store = makeStore();
    secrets.setFailing(true);
    store->setApiKey("typed");  // the keyring is down: the key stays in memory
    EXPECT_EQ(store->apiKey(), "typed");
    EXPECT_TRUE(store->hasSavedKey(Provider::openai));
    secrets.setFailing(false);
    store->selectProvider(Provider::gemini);
    EXPECT_EQ(keyItem("coach-api-key.openai"), "typed");
    EXPECT_EQ(store->storedKey(Provider::openai), "typed");
}

TEST_F(CoachSettingsStoreTest, AKeyringThatFailedAtLoadKeepsItsKeyAcrossASwitch) {
    secrets.store(service, "coach-api-key.openai", "sk-stored");
    secrets.setFailing(true);
    auto store = makeStore();
    EXPECT_EQ(store->apiKey(), "");  // could not be read
    secrets.setFailing(false);
    store->selectProvider(Provider::anthropic);
    EXPECT_EQ(keyItem("coach-api-key.openai"), "sk-stored");
    store->selectProvider(Provider::openai);
    EXPECT_EQ(store->apiKey(), "sk-stored");
}

TEST_F(CoachSettingsStoreTest, ABlankKeyDeletesTheItem) {
    auto store = makeStore();
    store->setApiKey("sk-1");
    store->setApiKey("   ");
    EXPECT_EQ(keyItem("coach-api-key.openai"), std::nullopt);
    EXPECT_FALSE(store->hasSavedKey(Provider::openai));
    EXPECT_FALSE(store->hasSavedKey(Provider::gemini));
    EXPECT_TRUE(store->hasSavedKey(Provider::apple));
    EXPECT_TRUE(store->hasSavedKey(Provider::local));
}

TEST_F(CoachSettingsStoreTest, TheOldSingleKeyIsCopiedToTheCurrentProviderOnly) {
    secrets.store(service, "coach-api-key", "sk-old");
    auto store = makeStore();
    EXPECT_EQ(store->apiKey(), "sk-old");
    EXPECT_EQ(keyItem("coach-api-key.openai"), "sk-old");
    EXPECT_EQ(keyItem("coach-api-key.anthropic"), std::nullopt);
    EXPECT_EQ(keyItem("coach-api-key"), "sk-old");  // left in place

    store->setApiKey("");
    store.reset();
    EXPECT_EQ(makeStore()->apiKey(), "sk-old");

    // An item with empty data counts as present and is not overwritten.
    secrets.store(service, "coach-api-key.openai", "");
    EXPECT_EQ(makeStore()->apiKey(), "");
}

TEST_F(CoachSettingsStoreTest, SavesKeepTheStoredChoiceFlag) {
    auto store = makeStore();
    store->setTemperature(0.9);
    EXPECT_EQ(fileJSON()["temperature"], 0.9);
    EXPECT_FALSE(fileJSON().contains("userChoseProvider"));
    store->selectProvider(Provider::local);
    store->setMaxTokens(512);
    EXPECT_EQ(fileJSON()["maxTokens"], 512);
    EXPECT_EQ(fileJSON()["userChoseProvider"], true);
    EXPECT_EQ(fileJSON()["provider"], "Local (Ollama)");
}

TEST_F(CoachSettingsStoreTest, OnDeviceSystemsStartOnAppleUntilTheUserChooses) {
    writeFile({{"provider", "OpenAI"},
               {"model", "gpt-4.1"},
               {"customEndpoint", "https://e.example/v1"},
               {"temperature", 0.2},
               {"maxTokens", 2048}});
    auto store = makeStore({26, 0});
    EXPECT_EQ(store->provider(), Provider::apple);
    EXPECT_EQ(store->model(), "system-default");
    const json file = fileJSON();
    EXPECT_EQ(file["userChoseProvider"], false);
    EXPECT_EQ(file["profiles"]["openai"]["model"], "gpt-4.1");
    EXPECT_EQ(file["profiles"]["apple"]["model"], "system-default");

    store->selectProvider(Provider::openai);
    EXPECT_EQ(store->model(), "gpt-4.1");
    EXPECT_EQ(store->customEndpoint(), "https://e.example/v1");
    EXPECT_EQ(fileJSON()["userChoseProvider"], true);
    EXPECT_EQ(makeStore({27, 1})->provider(), Provider::openai);  // the choice holds
}

TEST_F(CoachSettingsStoreTest, AnUndecodableFileLeavesDefaultsAndIsKeptAside) {
    const json broken = {{"provider", "gemini"},  // a storage id, not a raw value
                         {"model", "x"},
                         {"customEndpoint", ""},
                         {"temperature", 0.2},
                         {"maxTokens", 100}};
    writeFile(broken);
    const std::string before = fileText();
    auto store = makeStore({26, 0});
    EXPECT_EQ(store->provider(), Provider::apple);
    EXPECT_EQ(store->maxTokens(), 4096);
    // The user's file survives, under a new name, whatever is saved next.
    store->selectProvider(Provider::openai);
    std::vector<std::filesystem::path> keptAside;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.undecodable-"))
            keptAside.push_back(entry.path());
    ASSERT_EQ(keptAside.size(), 1u);
    std::ifstream kept(keptAside.front());
    std::stringstream keptText;
    keptText << kept.rdbuf();
    EXPECT_EQ(keptText.str(), before);

    json missingKey = broken;
    missingKey["provider"] = "Google Gemini";
    missingKey.erase("maxTokens");
    writeFile(missingKey);
    EXPECT_EQ(makeStore()->provider(), Provider::openai);
}

TEST_F(CoachSettingsStoreTest, ObserversSeeEveryChangeIncludingASwitch) {
    auto store = makeStore();
    std::vector<Field> seen;
    const int id = store->addObserver([&](Field field) { seen.push_back(field); });
    store->setTemperature(0.3);  // same value still notifies
    store->selectProvider(Provider::gemini);
    EXPECT_EQ(seen, (std::vector<Field>{Field::temperature, Field::provider, Field::model,
                                        Field::customEndpoint, Field::apiKey}));
    store->removeObserver(id);
    store->setModel("m");
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(CoachSettingsStoreTest, ConfigTrimsAndEndpointFollowsTheCurrentProvider) {
    auto store = makeStore();
    store->selectProvider(Provider::anthropic);
    store->setModel("  claude-x \n");
    store->setCustomEndpoint(" ");
    EXPECT_EQ(store->config().model, "claude-x");
    EXPECT_EQ(store->config().customEndpoint, "");
    UnsupportedOnDeviceRuntime runtime;
    qivra::platform::CurlHttpClient http;
    LLMClient client(http, runtime);
    EXPECT_EQ(store->endpoint(Provider::gemini, client), "https://api.anthropic.com/v1/messages");
}

}  // namespace
}  // namespace tovira
