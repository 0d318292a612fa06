#include "engine/HotkeyManager.h"

#include "engine/ContextHotkeyPolicy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/sim/SimEventTap.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra {
namespace {

using Status = HotkeyManager::MonitoringStatus;
using platform::KeyEvent;

constexpr std::int32_t otherPid = 77;

KeyEvent keyDown(std::int64_t key, std::uint64_t flags = 0, std::int32_t pid = otherPid) {
    return {KeyEvent::Type::keyDown, key, flags, pid, false};
}

class HotkeyManagerTest : public ::testing::Test {
protected:
    HotkeyManagerTest() {
        manager.onMonitoringStatusChanged = [this](Status status) { reports.push_back(status); };
        // The strokes the handler may swallow, as the engine claims them.
        tap.setInterceptedKeys({{40, 0}, {40, 0x20000}});
    }

    // Records every call and swallows key 40 only.
    HotkeyManager::Handler recordingHandler() {
        return [this](std::int64_t key, std::uint64_t flags, bool isKeyUp) {
            calls.push_back({key, flags, isKeyUp});
            return key == 40;
        };
    }

    struct Call {
        std::int64_t key;
        std::uint64_t flags;
        bool isKeyUp;
        bool operator==(const Call&) const = default;
    };

    platform::VirtualTimeLoop loop;
    platform::SimEventTap tap{loop, 4242};
    HotkeyManager manager{tap, loop, loop};
    std::vector<Status> reports;
    std::vector<Call> calls;
};

TEST_F(HotkeyManagerTest, HandsOtherProcessesKeysToTheHandler) {
    ASSERT_TRUE(manager.start(recordingHandler()));
    EXPECT_EQ(reports, std::vector{Status::active});

    EXPECT_TRUE(tap.inject(keyDown(40, 0x20000)).swallowed);
    EXPECT_FALSE(tap.inject({KeyEvent::Type::keyUp, 41, 0, otherPid, false}).swallowed);
    // Our own synthesized keys pass untouched, without a call.
    const auto own = tap.inject(keyDown(40, 0, 4242));
    EXPECT_TRUE(own.seen);
    EXPECT_FALSE(own.swallowed);
    // A modifier change only updates the remembered flags, once the tap
    // hands it on.
    EXPECT_FALSE(
        tap.inject({KeyEvent::Type::flagsChanged, 56, 0x20102, otherPid, false}).swallowed);
    loop.advanceBy(platform::EventTap::observationBatchInterval);
    EXPECT_EQ(manager.currentModifiers(), 0x20102u);
    EXPECT_EQ(calls, (std::vector<Call>{{40, 0x20000, false}, {41, 0, true}}));

    manager.stop();
    EXPECT_EQ(reports, (std::vector{Status::active, Status::stopped}));
    EXPECT_EQ(manager.currentModifiers(), 0u);
    EXPECT_FALSE(tap.isTapValid());
    EXPECT_FALSE(tap.inject(keyDown(40)).seen);
    manager.stop();  // already stopped: no second report
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(HotkeyManagerTest, WaitsForTrustAndRecoversWithinOneHealthCheck) {
    tap.setTrusted(false);
    EXPECT_FALSE(manager.start(recordingHandler()));
    EXPECT_EQ(manager.status(), Status::accessibilityRequired);
    EXPECT_EQ(tap.tapsCreated(), 0);
    EXPECT_EQ(reports, std::vector{Status::accessibilityRequired});
    // The tap's own reason, never a macOS settings pane.
    EXPECT_EQ(manager.detail(manager.status()),
              "Keyboard monitoring is not allowed. Monitoring will resume automatically.");

    // Refreshing without a change stays silent.
    loop.advanceBy(platform::seconds(6));
    EXPECT_EQ(reports.size(), 1u);

    tap.setTrusted(true);
    loop.advanceBy(platform::seconds(2.999));
    EXPECT_EQ(manager.status(), Status::accessibilityRequired);
    loop.advanceBy(platform::seconds(0.001));
    EXPECT_EQ(reports, (std::vector{Status::accessibilityRequired, Status::active}));
    EXPECT_EQ(manager.detail(Status::active),
              "The keyboard listener is enabled and Accessibility permission is available.");
    EXPECT_TRUE(manager.isActive());

    // Losing trust removes the tap at the next check.
    tap.setTrusted(false);
    loop.advanceBy(platform::seconds(3));
    EXPECT_EQ(manager.status(), Status::accessibilityRequired);
    EXPECT_FALSE(tap.isTapValid());
}

TEST_F(HotkeyManagerTest, SecureInputAndTapFailures) {
    ASSERT_TRUE(manager.start(recordingHandler()));
    tap.setSecureInput(true);
    manager.refreshMonitoringStatus();
    EXPECT_EQ(manager.status(), Status::secureInput);
    EXPECT_TRUE(tap.isTapValid());  // kept while secure input is on
    EXPECT_FALSE(manager.isActive());
    tap.setSecureInput(false);
    loop.advanceBy(platform::seconds(3));
    EXPECT_EQ(manager.status(), Status::active);

    // The system disables the tap: its notice re-enables it, silently.
    const auto before = reports.size();
    tap.disableTap();
    EXPECT_FALSE(tap.isTapEnabled());
    loop.runUntilIdle();
    EXPECT_TRUE(tap.isTapEnabled());
    EXPECT_EQ(reports.size(), before);

    // A broken tap that cannot be made again: recovering until it can.
    tap.invalidateTap();
    tap.setTapCreationFails(true);
    loop.advanceBy(platform::seconds(3));
    EXPECT_EQ(manager.status(), Status::recovering);
    tap.setTapCreationFails(false);
    loop.advanceBy(platform::seconds(3));
    EXPECT_EQ(manager.status(), Status::active);
    EXPECT_EQ(tap.tapsCreated(), 2);
    EXPECT_EQ(reports, (std::vector{Status::active, Status::secureInput, Status::active,
                                    Status::recovering, Status::active}));
}

// An active listener leaves the loop alone: what breaks it comes as the
// tap's notice, followed at once; only a listener that is down asks again,
// every 3 s, until it is back.
TEST_F(HotkeyManagerTest, AnActiveListenerRunsNoCheckAndFollowsTheTapsNotice) {
    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
        Status down;
    };
    for (const Case& c : std::vector<Case>{
             {"trust lost", [&] { tap.setTrusted(false); }, [&] { tap.setTrusted(true); },
              Status::accessibilityRequired},
             {"secure input on", [&] { tap.setSecureInput(true); },
              [&] { tap.setSecureInput(false); }, Status::secureInput},
             {"connection broken and not made again",
              [&] {
                  tap.invalidateTap();
                  tap.setTapCreationFails(true);
              },
              [&] { tap.setTapCreationFails(false); }, Status::recovering},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(manager.start(recordingHandler()));
        EXPECT_EQ(loop.pendingTasks(), 0u) << "nothing waits on the loop while active";
        const auto before = reports.size();
        loop.advanceBy(std::chrono::hours(1));
        EXPECT_EQ(reports.size(), before);

        c.breakIt();
        loop.runUntilIdle();  // no time passes: the notice alone
        EXPECT_EQ(manager.status(), c.down);
        EXPECT_EQ(loop.pendingTasks(), 1u) << "the retry, while down";
        c.mendIt();
        loop.advanceBy(platform::seconds(HotkeyManager::accessibilityRetryInterval));
        EXPECT_EQ(manager.status(), Status::active);
        EXPECT_EQ(loop.pendingTasks(), 0u) << "back up, the retry ends";
        manager.stop();
    }
}

TEST_F(HotkeyManagerTest, DisabledNoticeAfterDestructionDoesNothing) {
    auto owned = std::make_unique<HotkeyManager>(tap, loop, loop);
    owned->start(recordingHandler());
    tap.disableTap();  // queues a refresh
    owned.reset();
    loop.runUntilIdle();
    EXPECT_FALSE(tap.isTapValid());
}

TEST_F(HotkeyManagerTest, AnExcludedComboReachesTheApplicationUnfired) {
    // A context that excludes Command-8, consulted before any matching.
    const ContextRule rule{true, ContextRuleType::excludeKeyCombo,
                           AnyCodableMap{{"ruleexcludekeycode", AnyCodable("1048584")}}};
    Context context;
    context.rules = {rule};
    const auto policy = ContextHotkeyPolicy::compute({context});
    tap.setInterceptedKeys({{8, 0x100000}, {9, 0x100000}});
    std::vector<std::int64_t> fired;
    manager.start([&](std::int64_t key, std::uint64_t flags, bool isKeyUp) {
        if (policy.shouldBlockHotkey(key, flags)) return false;
        if (!isKeyUp) fired.push_back(key);
        return true;
    });

    EXPECT_FALSE(tap.inject(keyDown(8, 0x100000)).swallowed);
    EXPECT_FALSE(tap.inject(keyDown(8, 0x100000 | 0x10000)).swallowed);  // Caps Lock held
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(tap.inject(keyDown(9, 0x100000)).swallowed);
    EXPECT_EQ(fired, std::vector<std::int64_t>{9});
}

TEST_F(HotkeyManagerTest, SequenceAndDoubleKeyWindows) {
    EXPECT_FALSE(manager.isSequenceTimedOut());
    manager.appendSequenceStroke({8, 0x100000});
    EXPECT_EQ(manager.currentSequence(), (std::vector<HotkeyStroke>{{8, 0x100000}}));
    loop.advanceBy(platform::seconds(0.499));
    EXPECT_FALSE(manager.isSequenceTimedOut());
    EXPECT_EQ(manager.checkDoubleKey(1), 8);
    EXPECT_TRUE(manager.isSequenceTimedOut(0.4));
    loop.advanceBy(platform::seconds(0.001));
    EXPECT_TRUE(manager.isSequenceTimedOut());
    EXPECT_EQ(manager.checkDoubleKey(8), std::nullopt);

    manager.recordKeyPress(3);
    EXPECT_EQ(manager.checkDoubleKey(3), 3);
    manager.resetSequence();
    EXPECT_EQ(manager.checkDoubleKey(3), std::nullopt);
    EXPECT_TRUE(manager.currentSequence().empty());
    // An empty buffer never times out, however old its time.
    manager.recordKeyPress(3);
    loop.advanceBy(platform::seconds(10));
    EXPECT_FALSE(manager.isSequenceTimedOut());
}

}  // namespace
}  // namespace qivra
