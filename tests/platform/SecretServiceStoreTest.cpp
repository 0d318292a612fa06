#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/linux/SecretServiceSchema.h"
#include "platform/linux/SecretServiceStore.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// The service's PID as the session bus knows it; 0 when nobody owns the name.
pid_t secretServicePid() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return 0;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_object_unref(bus);
    if (reply == nullptr) {
        g_clear_error(&error);
        return 0;
    }
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return static_cast<pid_t>(pid);
}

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

// Runs gnome-keyring with an unlocked login keyring inside this test's
// private session bus, its files in a temporary folder, and stops it after.
class SecretServiceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto runtime = temp / "runtime";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        const std::string command = "printf 'test-pw' | env XDG_DATA_HOME='" +
                                    (temp / "data").string() + "' XDG_RUNTIME_DIR='" +
                                    runtime.string() + "' HOME='" + temp.path().string() +
                                    "' gnome-keyring-daemon --daemonize --unlock "
                                    "--components=secrets >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The daemon may finish starting after its launcher returns.
        for (int i = 0; i < 500 && daemon == 0; ++i) {
            daemon = secretServicePid();
            if (daemon == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(daemon, 0) << "gnome-keyring did not take the Secret Service name";
    }

    void TearDown() override {
        if (daemon == 0) return;
        ::kill(daemon, SIGTERM);
        for (int i = 0; i < 500 && ::kill(daemon, 0) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    testing::TempFolder temp;
    pid_t daemon = 0;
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
