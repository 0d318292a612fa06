#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "models/channels/ChannelMessage.h"
#include "models/channels/ChannelStore.h"

namespace qivra {
namespace {

using namespace std::chrono;

Json storeDocument() {
    return Json::parse(R"({
        "configs": [{
            "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
            "channelType": "telegram",
            "isEnabled": true,
            "allowedSenders": ["42", "@ana"],
            "triggerPrefix": "!qivra ",
            "apiToken": "bot-token",
            "sendResultsBack": false
        }],
        "webhookPort": 8080,
        "isGloballyEnabled": true,
        "webhookAuthToken": "0123456789ABCDEF0123456789ABCDEF",
        "webhookBindLocalhost": false
    })");
}

TEST(ChannelRecordsTest, DefaultsAreOneDisabledChannelPerTypeInOrder) {
    const auto configs = ChannelConfig::defaults();
    const std::vector<std::pair<ChannelType, std::string>> expected{
        {ChannelType::iMessage, "!qivra "}, {ChannelType::whatsApp, "!qivra "},
        {ChannelType::telegram, "!qivra "}, {ChannelType::slack, "/qivra "},
        {ChannelType::discord, "/qivra "},  {ChannelType::signal, "!qivra "},
        {ChannelType::teams, "/qivra "},
    };
    ASSERT_EQ(configs.size(), expected.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(configs[i].channelType, expected[i].first);
        EXPECT_EQ(configs[i].triggerPrefix, expected[i].second);
        EXPECT_FALSE(configs[i].isEnabled);
        EXPECT_TRUE(configs[i].allowedSenders.empty());
        EXPECT_FALSE(configs[i].webhookURL);
        EXPECT_FALSE(configs[i].apiToken);
        EXPECT_TRUE(configs[i].sendResultsBack);
        ids.insert(configs[i].id.uuidString());
    }
    EXPECT_EQ(ids.size(), configs.size());
    // Each call makes new identifiers.
    EXPECT_NE(ChannelConfig::defaults().front().id, configs.front().id);
}

TEST(ChannelRecordsTest, NewDocumentListensOnLoopbackPort9823) {
    const auto store = ChannelStore::newDocument();
    EXPECT_EQ(store.configs.size(), 7u);
    EXPECT_EQ(store.webhookPort, 9823);
    EXPECT_FALSE(store.isGloballyEnabled);
    EXPECT_FALSE(store.webhookAuthToken);
    EXPECT_TRUE(store.webhookBindLocalhost);
}

TEST(ChannelRecordsTest, StoreRoundTripsEveryField) {
    const Json document = storeDocument();
    const auto store = coding::decodeValue<ChannelStore>(document);
    ASSERT_EQ(store.configs.size(), 1u);
    const auto& config = store.configs[0];
    EXPECT_EQ(config.id.uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(config.channelType, ChannelType::telegram);
    EXPECT_EQ(config.allowedSenders, (std::vector<std::string>{"42", "@ana"}));
    EXPECT_EQ(config.apiToken, "bot-token");
    EXPECT_FALSE(config.webhookURL);
    EXPECT_FALSE(config.sendResultsBack);
    EXPECT_EQ(store.webhookPort, 8080);
    EXPECT_FALSE(store.webhookBindLocalhost);

    // Written back it is the same document: absent fields have no key.
    EXPECT_EQ(coding::encode(store), document);
    EXPECT_FALSE(coding::encode(config).contains("webhookURL"));
}

TEST(ChannelRecordsTest, LoopbackOnlyWhenTheKeyIsMissingOrNull) {
    Json document = storeDocument();
    document.erase("webhookBindLocalhost");
    EXPECT_TRUE(coding::decodeValue<ChannelStore>(document).webhookBindLocalhost);
    document["webhookBindLocalhost"] = nullptr;
    EXPECT_TRUE(coding::decodeValue<ChannelStore>(document).webhookBindLocalhost);
}

TEST(ChannelRecordsTest, ReadingErrors) {
    const std::vector<std::pair<std::string, std::function<void(Json&)>>> cases{
        {"no port", [](Json& d) { d.erase("webhookPort"); }},
        {"port above 65535", [](Json& d) { d["webhookPort"] = 65536; }},
        {"negative port", [](Json& d) { d["webhookPort"] = -1; }},
        {"port as text", [](Json& d) { d["webhookPort"] = "9823"; }},
        {"no master switch", [](Json& d) { d.erase("isGloballyEnabled"); }},
        {"no configs", [](Json& d) { d.erase("configs"); }},
        {"type in other case", [](Json& d) { d["configs"][0]["channelType"] = "Telegram"; }},
        {"unknown type", [](Json& d) { d["configs"][0]["channelType"] = "email"; }},
        {"malformed id", [](Json& d) { d["configs"][0]["id"] = "E621E1F8"; }},
        {"no prefix", [](Json& d) { d["configs"][0].erase("triggerPrefix"); }},
        {"no senders", [](Json& d) { d["configs"][0].erase("allowedSenders"); }},
        {"null reply switch", [](Json& d) { d["configs"][0]["sendResultsBack"] = nullptr; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Json document = storeDocument();
        change(document);
        EXPECT_THROW(coding::decodeValue<ChannelStore>(document), DecodingError);
    }
}

TEST(ChannelRecordsTest, WebhookTokenIs32UpperCaseHexDigits) {
    const std::regex form("[0-9A-F]{32}");
    std::set<std::string> tokens;
    for (int i = 0; i < 100; ++i) {
        auto token = ChannelStore::generateWebhookAuthToken();
        EXPECT_TRUE(std::regex_match(token, form)) << token;
        tokens.insert(token);
    }
    EXPECT_EQ(tokens.size(), 100u);
}

TEST(ChannelRecordsTest, EnsureTokenReplacesOnlyAMissingOrEmptyToken) {
    ChannelStore store;
    store.ensureWebhookAuthToken();
    ASSERT_TRUE(store.webhookAuthToken);
    EXPECT_EQ(store.webhookAuthToken->size(), 32u);

    store.webhookAuthToken = "";
    store.ensureWebhookAuthToken();
    EXPECT_EQ(store.webhookAuthToken->size(), 32u);

    store.webhookAuthToken = "kept";
    store.ensureWebhookAuthToken();
    EXPECT_EQ(store.webhookAuthToken, "kept");
}

TEST(ChannelRecordsTest, ChannelTypeTextsAreExact) {
    EXPECT_EQ(coding::fromRaw<ChannelType>("whatsApp"), ChannelType::whatsApp);
    EXPECT_EQ(coding::toRaw(ChannelType::iMessage), "iMessage");
    EXPECT_FALSE(coding::fromRaw<ChannelType>("imessage"));
    EXPECT_FALSE(coding::fromRaw<ChannelType>("WhatsApp"));
    for (const ChannelType type : coding::allCases<ChannelType>())
        EXPECT_EQ(coding::fromRaw<ChannelType>(coding::toRaw(type)), type);
}

TEST(ChannelRecordsTest, MessageTimestampIsIso8601Text) {
    const ChannelMessage message{
        .id = *platform::Uuid::fromString("00000000-0000-4000-8000-000000000001"),
        .channelType = ChannelType::slack,
        .senderID = "U123",
        .senderName = std::nullopt,
        .text = "/qivra Morning",
        .timestamp = sys_days(2025y / June / 1) + 8h + 30min,
        .isIncoming = true,
    };
    const Json json = coding::encode(message);
    EXPECT_EQ(json["timestamp"], "2025-06-01T08:30:00Z");
    EXPECT_FALSE(json.contains("senderName"));
    EXPECT_EQ(coding::decodeValue<ChannelMessage>(json), message);

    Json broken = json;
    broken["timestamp"] = 770000000.0;
    EXPECT_THROW(coding::decodeValue<ChannelMessage>(broken), DecodingError);
    broken["timestamp"] = "yesterday";
    EXPECT_THROW(coding::decodeValue<ChannelMessage>(broken), DecodingError);
}

}  // namespace
}  // namespace qivra
