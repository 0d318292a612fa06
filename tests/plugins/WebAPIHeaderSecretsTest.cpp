#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"

#include <gtest/gtest.h>

#include "platform/log/SystemLog.h"
#include "platform/sim/SimulatedSecretStore.h"

namespace qivra::plugins {
namespace {

constexpr const char* keyringService = "com.halvane.qivrapro";

class WebAPIHeaderSecretsTest : public ::testing::Test {
protected:
    static AnyCodableMap command(std::string headers,
                                 std::string url = "https://API.Example.com/items") {
        return {{"url", AnyCodable(std::move(url))}, {"headers", AnyCodable(std::move(headers))}};
    }
    std::optional<std::string> stored(const std::string& account) const {
        return keyring.item(keyringService, account);
    }

    platform::SimulatedSecretStore keyring;
    WebAPIHeaderSecrets secrets{keyring};
    platform::SystemLogCapture log;
};

TEST_F(WebAPIHeaderSecretsTest, SecretHeaderNamesIgnoreCase) {
    const struct {
        const char* name;
        bool secret;
    } cases[] = {
        {"Authorization", true},   {"proxy-AUTHORIZATION", true},
        {"Cookie", true},          {"X-Api-Key", true},
        {"XAPIKEY", true},         {"X-Auth-Token", true},
        {"Client-Secret", true},   {"X-Password-Hint", true},
        {"Accept", false},         {"Set-Cookie", false},
        {"Authorization2", false}, {"X-Api_Key", false},
        {"Content-Type", false},   {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebAPIHeaderSecrets::isSecretHeader(c.name), c.secret) << c.name;
}

TEST_F(WebAPIHeaderSecretsTest, AccountIsTheLowerCasedHostAndHeader) {
    EXPECT_EQ(WebAPIHeaderSecrets::account(" https://API.Example.com:8443/x?y=1 ", "Authorization"),
              "web-api.api.example.com|authorization");
    EXPECT_EQ(WebAPIHeaderSecrets::account("not a url", "X-Token"), "web-api.|x-token");
}

TEST_F(WebAPIHeaderSecretsTest, MigrateMovesOnlySecretTextsAndRewritesInKeyOrder) {
    const struct {
        const char* headers;
        const char* after;  // nullptr: the parameters stay as they were
        std::vector<std::pair<const char*, const char*>> items;
    } cases[] = {
        {R"({"Authorization": "Bearer t0k3n", "Accept": "text/plain"})",
         R"({"Accept":"text/plain","Authorization":"<keychain>"})",
         {{"web-api.api.example.com|authorization", "Bearer t0k3n"}}},
        {R"({"X-Api-Key": " k1 ", "Cookie": "a=b", "X-Other": "v"})",
         R"({"Cookie":"<keychain>","X-Api-Key":"<keychain>","X-Other":"v"})",
         {{"web-api.api.example.com|x-api-key", " k1 "},
          {"web-api.api.example.com|cookie", "a=b"}}},
        {R"({"Accept": "text/plain"})", nullptr, {}},
        {R"({"Authorization": "<keychain>"})", nullptr, {}},
        {R"({"Authorization": "   "})", nullptr, {}},
        {R"({"Authorization": 5})", nullptr, {}},
        {R"([1])", nullptr, {}},
        {R"({"Authorization": "x")", nullptr, {}},
        {"", nullptr, {}},
    };
    for (const auto& c : cases) {
        platform::SimulatedSecretStore fresh;
        WebAPIHeaderSecrets moves{fresh};
        AnyCodableMap data = command(c.headers);
        const AnyCodableMap before = data;
        const auto outcome = moves.migrate(data);
        EXPECT_EQ(outcome.changed, c.after != nullptr) << c.headers;
        EXPECT_FALSE(outcome.keptInClear) << c.headers;
        EXPECT_EQ(data.at("headers"), AnyCodable(c.after ? c.after : c.headers)) << c.headers;
        EXPECT_EQ(data.at("url"), before.at("url"));
        EXPECT_EQ(fresh.itemCount(), c.items.size()) << c.headers;
        for (const auto& [account, value] : c.items)
            EXPECT_EQ(fresh.item(keyringService, account), value) << c.headers;
        EXPECT_FALSE(WebAPIHeaderSecrets::holdsTypedSecret(data)) << c.headers;

        const AnyCodableMap moved = data;
        EXPECT_FALSE(moves.migrate(data).changed) << "a second move changes nothing: " << c.headers;
        EXPECT_EQ(data, moved);
    }
    AnyCodableMap numeric{{"headers", AnyCodable(3)}};
    EXPECT_FALSE(secrets.migrate(numeric).changed);
    EXPECT_EQ(numeric.at("headers"), AnyCodable(3));
}

TEST_F(WebAPIHeaderSecretsTest, ANewlyTypedValueReplacesTheSavedOne) {
    AnyCodableMap data = command(R"({"Authorization": "Bearer old"})");
    ASSERT_TRUE(secrets.migrate(data).changed);
    data["headers"] = AnyCodable(R"({"Authorization": "Bearer new"})");
    ASSERT_TRUE(secrets.migrate(data).changed);
    EXPECT_EQ(stored("web-api.api.example.com|authorization"), "Bearer new");
}

TEST_F(WebAPIHeaderSecretsTest, AFailingKeyringKeepsTheValueAndLogsOnceWithoutIt) {
    keyring.setFailing(true);
    const AnyCodableMap before = command(R"({"Authorization": "Bearer t0k3n"})");
    AnyCodableMap data = before;
    for (int save = 0; save < 2; ++save) {
        const auto outcome = secrets.migrate(data);
        EXPECT_FALSE(outcome.changed);
        EXPECT_TRUE(outcome.keptInClear);
    }
    EXPECT_EQ(data, before);
    EXPECT_TRUE(WebAPIHeaderSecrets::holdsTypedSecret(data));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("t0k3n"), std::string::npos);
    EXPECT_EQ(std::get<1>(secrets.load("https://api.example.com", "Authorization")),
              "The keyring could not give the saved value of header “Authorization”: " +
                  std::string(platform::SimulatedSecretStore::failureMessage));

    keyring.setFailing(false);
    const auto outcome = secrets.migrate(data);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.keptInClear);
    EXPECT_FALSE(WebAPIHeaderSecrets::holdsTypedSecret(data));
}

TEST_F(WebAPIHeaderSecretsTest, LoadGivesTheSavedValueOrSaysItIsMissing) {
    AnyCodableMap data = command(R"({"X-Auth-Token": "abc"})");
    ASSERT_TRUE(secrets.migrate(data).changed);
    EXPECT_EQ(std::get<0>(secrets.load("https://api.example.com/other", "x-auth-token")), "abc");
    EXPECT_EQ(std::get<1>(secrets.load("https://elsewhere.example.com", "X-Auth-Token")),
              "The saved value of header “X-Auth-Token” is missing. Type it again in the "
              "command.");
}

}  // namespace
}  // namespace qivra::plugins
