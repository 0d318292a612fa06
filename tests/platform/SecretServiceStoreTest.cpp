#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/linux/SecretServiceSchema.h"
#include "platform/linux/SecretServiceStore.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// Items with the given attributes, counted past the seam.
int itemCount(const char* service, const char* account) {
    GHashTable* attributes = secret_attributes_build(genericPasswordSchema(), "service", service,
                                                     "account", account, nullptr);
    GList* items = secret_password_searchv_sync(genericPasswordSchema(), attributes,
                                                SECRET_SEARCH_ALL, nullptr, nullptr);
    g_hash_table_unref(attributes);
    const int count = static_cast<int>(g_list_length(items));
    g_list_free_full(items, g_object_unref);
    return count;
}

class SecretServiceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_THROW(keyring.emplace(temp.path())); }

    testing::TempFolder temp;
    std::optional<testing::GnomeKeyring> keyring;
    SecretServiceStore store;
};

TEST_F(SecretServiceStoreTest, StoresReplacesInPlaceAndRemoves) {
    EXPECT_TRUE(store.status().usable());
    EXPECT_TRUE(store.read("com.halvane.tovira", "coach-api-key.openai").isNotFound());
    ASSERT_TRUE(store.store("com.halvane.tovira", "coach-api-key.openai", "sk-one").ok());
    ASSERT_TRUE(store.store("com.halvane.tovira", "coach-api-key.openai", "sk-\u00E9two").ok());
    ASSERT_TRUE(store.store("com.halvane.tovira", "coach-api-key.gemini", "g").ok());
    EXPECT_EQ(store.read("com.halvane.tovira", "coach-api-key.openai").secret, "sk-\u00E9two");
    EXPECT_EQ(itemCount("com.halvane.tovira", "coach-api-key.openai"), 1);
    EXPECT_TRUE(store.read("other.service", "coach-api-key.openai").isNotFound());

    EXPECT_TRUE(store.remove("com.halvane.tovira", "coach-api-key.openai").ok());
    EXPECT_TRUE(store.read("com.halvane.tovira", "coach-api-key.openai").isNotFound());
    EXPECT_TRUE(store.remove("com.halvane.tovira", "coach-api-key.openai").isNotFound());
    EXPECT_EQ(store.read("com.halvane.tovira", "coach-api-key.gemini").secret, "g");
}

TEST(SecretServiceStoreWithoutService, FailsWithAMessageAndNoFallback) {
    testing::TempFolder temp;
    // No session bus answers here.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (temp / "no-bus").string()).c_str(), 1);
    SecretServiceStore store;
    const SeamStatus status = store.status();
    EXPECT_FALSE(status.available);
    EXPECT_NE(status.message.find("keyring"), std::string::npos);
    const auto stored = store.store("svc", "acct", "sk-never-shown");
    EXPECT_TRUE(stored.isFailure());
    EXPECT_EQ(stored.message.find("sk-never-shown"), std::string::npos);
    EXPECT_TRUE(store.read("svc", "acct").isFailure());
    EXPECT_TRUE(store.remove("svc", "acct").isFailure());
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace
}  // namespace qivra::platform
