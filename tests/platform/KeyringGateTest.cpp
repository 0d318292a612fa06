#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/secrets/KeyringGate.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::platform {
namespace {

using namespace std::chrono_literals;

// The gate over the simulated keyring on virtual time; `changes` counts
// the main thread's notices.
class KeyringGateTest : public ::testing::Test {
protected:
    explicit KeyringGateTest(KeyringAccess access = KeyringAccess::locked) {
        keyring.store("svc", "acct", "sk-kept");
        keyring.setAccess(access);
    }
    KeyringGate& start() {
        gate.emplace(KeyringGate::Setup{keyring, loop, loop, loop, [this] { ++changes; }});
        loop.runUntilIdle();
        return *gate;
    }
    // A read on a thread of its own, as a worker of the product makes it.
    std::future<SecretResult> readOnWorker() {
        return std::async(std::launch::async, [this] { return gate->read("svc", "acct"); });
    }

    SimulatedSecretStore keyring;
    VirtualTimeLoop loop;
    int changes = 0;
    std::optional<KeyringGate> gate;
};

TEST_F(KeyringGateTest, ALockedKeyringHoldsWorkersBackAndNeverTheMainThread) {
    KeyringGate& gate = start();
    EXPECT_EQ(gate.waiting(), KeyringGate::waitingText);
    EXPECT_EQ(changes, 1);
    // On the main thread: an answer at once, not a wait.
    const auto onMain = gate.read("svc", "acct");
    EXPECT_TRUE(onMain.isFailure());
    EXPECT_EQ(onMain.message, KeyringGate::waitingText);
    EXPECT_FALSE(gate.status().usable());
    auto pending = readOnWorker();
    EXPECT_EQ(pending.wait_for(50ms), std::future_status::timeout);
    // Checks go on; the prompt is asked for once.
    loop.advanceBy(KeyringGate::checkInterval * 5);
    EXPECT_EQ(keyring.unlockRequests(), 1);
    EXPECT_EQ(pending.wait_for(0ms), std::future_status::timeout);

    keyring.setAccess(KeyringAccess::open);
    loop.advanceBy(KeyringGate::checkInterval);
    EXPECT_EQ(pending.get().secret, "sk-kept");
    EXPECT_FALSE(gate.waiting());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(gate.read("svc", "acct").secret, "sk-kept");
    EXPECT_TRUE(gate.store("svc", "new", "v").ok());
    EXPECT_EQ(keyring.item("svc", "new"), "v");
    // The watch has ended: a later lock is the keyring's own business.
    keyring.setAccess(KeyringAccess::locked);
    loop.advanceBy(KeyringGate::checkInterval * 3);
    EXPECT_FALSE(gate.waiting());
    EXPECT_EQ(keyring.unlockRequests(), 1);
}

TEST_F(KeyringGateTest, ClosingReleasesWaitingWorkersWithTheWaitingLine) {
    KeyringGate& gate = start();
    auto pending = readOnWorker();
    EXPECT_EQ(pending.wait_for(50ms), std::future_status::timeout);
    gate.close();
    const auto result = pending.get();
    EXPECT_TRUE(result.isFailure());
    EXPECT_EQ(result.message, KeyringGate::waitingText);
    EXPECT_TRUE(readOnWorker().get().isFailure());
    loop.advanceBy(KeyringGate::checkInterval * 3);
    EXPECT_EQ(changes, 1);  // a closed gate tells nobody
}

class SilentKeyringGateTest : public KeyringGateTest {
protected:
    SilentKeyringGateTest() : KeyringGateTest(KeyringAccess::silent) {}
};

TEST_F(SilentKeyringGateTest, ASilentKeyringWaitsWithoutAPrompt) {
    KeyringGate& gate = start();
    loop.advanceBy(KeyringGate::checkInterval * 3);
    EXPECT_EQ(gate.waiting(), KeyringGate::waitingText);
    EXPECT_EQ(keyring.unlockRequests(), 0);
    EXPECT_EQ(gate.read("svc", "acct").message, KeyringGate::waitingText);
}

class OpenKeyringGateTest : public KeyringGateTest {
protected:
    OpenKeyringGateTest() : KeyringGateTest(KeyringAccess::open) {}
};

// A call on the main thread before the first check waits for that check
// alone: an open keyring answers it.
TEST_F(OpenKeyringGateTest, TheMainThreadWaitsForTheFirstCheckOnly) {
    gate.emplace(KeyringGate::Setup{keyring, loop, loop, loop, [this] { ++changes; }});
    EXPECT_EQ(gate->read("svc", "acct").secret, "sk-kept");
    EXPECT_FALSE(gate->waiting());
    loop.runUntilIdle();
    EXPECT_EQ(changes, 0);
}

// Closing reaches past the gate: calls to an open keyring are abandoned
// too, so no worker stays in one while the program quits.
TEST_F(OpenKeyringGateTest, ClosingAbandonsTheKeyringsCalls) {
    KeyringGate& gate = start();
    EXPECT_EQ(readOnWorker().get().secret, "sk-kept");
    gate.close();
    EXPECT_EQ(readOnWorker().get().message, SimulatedSecretStore::failureMessage);
}

class AbsentKeyringGateTest : public KeyringGateTest {
protected:
    AbsentKeyringGateTest() : KeyringGateTest(KeyringAccess::absent) {}
};

// Without any keyring the calls fail at once in the keyring's own words.
TEST_F(AbsentKeyringGateTest, NoKeyringAtAllIsNoWait) {
    keyring.setFailing(true);
    KeyringGate& gate = start();
    EXPECT_FALSE(gate.waiting());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(readOnWorker().get().message, SimulatedSecretStore::failureMessage);
    EXPECT_EQ(gate.read("svc", "acct").message, SimulatedSecretStore::failureMessage);
}

}  // namespace
}  // namespace qivra::platform
