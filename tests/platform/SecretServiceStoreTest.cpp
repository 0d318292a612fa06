#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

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

// Names of this process's threads that GLib's thread pool started.
std::vector<std::string> pooledThreads() {
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("pool", 0) == 0) names.push_back(name);
    }
    return names;
}

// A tray that read or wrote a key keeps no thread of GLib's pool waiting
// for work that never comes.
TEST_F(SecretServiceStoreTest, CallsStartNoPooledThread) {
    EXPECT_TRUE(store.status().usable());
    ASSERT_TRUE(store.store("com.halvane.tovira", "coach-api-key.openai", "sk-one").ok());
    EXPECT_EQ(store.read("com.halvane.tovira", "coach-api-key.openai").secret, "sk-one");
    EXPECT_TRUE(store.remove("com.halvane.tovira", "coach-api-key.openai").ok());
    EXPECT_TRUE(store.read("com.halvane.tovira", "coach-api-key.openai").isNotFound());
    EXPECT_EQ(pooledThreads(), std::vector<std::string>{});
}

// A locked keyring is seen as locked without a prompt holding the call, and
// as open again once someone unlocks it.
TEST_F(SecretServiceStoreTest, TellsALockedKeyringWithoutWaitingForItsPrompt) {
    ASSERT_TRUE(store.store("com.halvane.tovira", "coach-api-key.openai", "sk-one").ok());
    EXPECT_EQ(store.access(), KeyringAccess::open);
    ASSERT_TRUE(testing::lockLoginKeyring());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(store.access(), KeyringAccess::locked);
    // Shows the prompt (or fails to, with no prompter) and returns.
    store.requestUnlock();
    EXPECT_LT(std::chrono::steady_clock::now() - began,
              std::chrono::milliseconds(2 * SecretServiceStore::callTimeoutMs));
    ASSERT_TRUE(testing::unlockLoginKeyring());
    EXPECT_EQ(store.access(), KeyringAccess::open);
    EXPECT_EQ(store.read("com.halvane.tovira", "coach-api-key.openai").secret, "sk-one");
}

// Drops every call it is sent: a keyring that never answers.
GDBusMessage* dropCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

// A keyring that takes the Secret Service name and never answers.
class SecretServiceStoreWithSilentService : public ::testing::Test {
protected:
    void SetUp() override {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        ASSERT_NE(address, nullptr);
        peer = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
        ASSERT_NE(peer, nullptr);
        g_dbus_connection_add_filter(peer, dropCalls, nullptr, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            peer, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        ASSERT_NE(owned, nullptr);
        guint32 result = 0;
        g_variant_get(owned, "(u)", &result);
        g_variant_unref(owned);
        ASSERT_EQ(result, 1u);  // the primary owner
    }
    void TearDown() override {
        if (peer != nullptr) g_object_unref(peer);
    }

    GDBusConnection* peer = nullptr;
    SecretServiceStore store;
};

TEST_F(SecretServiceStoreWithSilentService, SaysSilentWithinItsTimeOut) {
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(store.access(), KeyringAccess::silent);
    store.requestUnlock();
    EXPECT_LT(std::chrono::steady_clock::now() - began,
              std::chrono::milliseconds(3 * SecretServiceStore::callTimeoutMs));
}

// A read waits for the silent keyring far longer than a quit may take, until
// its calls are abandoned: then it fails, and so does every later call.
TEST_F(SecretServiceStoreWithSilentService, AbandonedCallsEndAtOnce) {
    std::promise<void> reading;
    auto read = std::async(std::launch::async, [&] {
        reading.set_value();
        return store.read("svc", "acct");
    });
    reading.get_future().wait();
    store.abandonCalls();
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(read.get().isFailure());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(store.store("svc", "acct", "sk-later").isFailure());
    EXPECT_NE(store.access(), KeyringAccess::open);
    EXPECT_LT(std::chrono::steady_clock::now() - began,
              std::chrono::milliseconds(SecretServiceStore::callTimeoutMs));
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
    EXPECT_EQ(store.access(), KeyringAccess::absent);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace
}  // namespace qivra::platform
