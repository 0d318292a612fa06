#include <gtest/gtest.h>

#include "platform/sim/SimulatedSecretStore.h"

namespace qivra::platform {
namespace {

TEST(SimulatedSecretStore, StoresReplacesAndRemovesByServiceAndAccount) {
    SimulatedSecretStore store;
    EXPECT_TRUE(store.status().usable());
    EXPECT_TRUE(store.read("svc", "a").isNotFound());
    EXPECT_TRUE(store.store("svc", "a", "one").ok());
    EXPECT_TRUE(store.store("svc", "a", "two").ok());
    EXPECT_TRUE(store.store("other", "a", "three").ok());
    EXPECT_EQ(store.read("svc", "a").secret, "two");
    EXPECT_EQ(store.itemCount(), 2u);
    EXPECT_TRUE(store.remove("svc", "a").ok());
    EXPECT_TRUE(store.remove("svc", "a").isNotFound());
    EXPECT_EQ(store.item("other", "a"), "three");
}

TEST(SimulatedSecretStore, FailingKeyringFailsEveryOperationWithAMessage) {
    SimulatedSecretStore store;
    store.store("svc", "a", "kept");
    store.setFailing(true);
    EXPECT_FALSE(store.status().usable());
    for (const auto& result :
         {store.read("svc", "a"), store.store("svc", "a", "new"), store.remove("svc", "a")}) {
        EXPECT_TRUE(result.isFailure());
        EXPECT_FALSE(result.message.empty());
        EXPECT_TRUE(result.secret.empty());
    }
    store.setFailing(false);
    EXPECT_EQ(store.read("svc", "a").secret, "kept");
}

}  // namespace
}  // namespace qivra::platform
