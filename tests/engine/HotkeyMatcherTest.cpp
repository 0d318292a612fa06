#include "engine/HotkeyMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "models/keys/HotkeyRecordingState.h"
#include "models/keys/ModifierFlags.h"
#include "platform/files/AtomicFile.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

using platform::KeyEvent;
namespace Mod = ModifierFlag;

constexpr std::int64_t K = 40, J = 38, L = 37, F5 = 96;
constexpr std::uint64_t cmd = Mod::command;
constexpr std::int32_t matcherOtherPid = 77;

// --- launchers ------------------------------------------------------------------

Launcher hotkey(std::uint32_t id, HotkeyTrigger trigger) {
    return {EntityID(id), trigger};
}
Launcher tap(std::uint32_t id, std::int64_t key, std::uint64_t mods) {
    return hotkey(id, {.keycode = key, .modifiers = mods});
}
Launcher sequence(std::uint32_t id, std::vector<HotkeyStroke> strokes, bool releaseOnly = false) {
    HotkeyTrigger trigger{.keycode = strokes[0].keycode, .modifiers = strokes[0].modifiers};
    trigger.sequenceStrokes.assign(strokes.begin() + 1, strokes.end());
    trigger.releaseOnly = releaseOnly;
    return hotkey(id, trigger);
}
Launcher onRelease(std::uint32_t id, std::int64_t key, std::uint64_t mods) {
    return hotkey(id, {.keycode = key, .modifiers = mods, .releaseOnly = true});
}
Launcher hold(std::uint32_t id, std::int64_t key, std::uint64_t mods, float seconds) {
    return hotkey(id, {.keycode = key, .modifiers = mods, .holdDuration = seconds});
}
Launcher repeating(std::uint32_t id, std::int64_t key, std::uint64_t mods,
                   std::optional<float> delay) {
    return hotkey(id,
                  {.keycode = key, .modifiers = mods, .repeatEnabled = true, .repeatDelay = delay});
}

// --- scripts ---------------------------------------------------------------------

// One event at `ms` after the start, and whether it must be swallowed.
struct Step {
    int ms;
    KeyEvent event;
    bool swallowed;
};
KeyEvent down(std::int64_t key, std::uint64_t flags = 0) {
    return {KeyEvent::Type::keyDown, key, flags, matcherOtherPid, false};
}
KeyEvent up(std::int64_t key, std::uint64_t flags = 0) {
    return {KeyEvent::Type::keyUp, key, flags, matcherOtherPid, false};
}
// The system's repeat of a held key.
KeyEvent repeat(std::int64_t key, std::uint64_t flags = 0) {
    return {KeyEvent::Type::keyDown, key, flags, matcherOtherPid, true};
}
KeyEvent modifiersTo(std::uint64_t flags) {
    return {KeyEvent::Type::flagsChanged, 0, flags, matcherOtherPid, false};
}

struct Firing {
    std::uint32_t launcher;
    int ms;
    bool operator==(const Firing&) const = default;
};
void PrintTo(const Firing& firing, std::ostream* out) {
    *out << "#" << firing.launcher << "@" << firing.ms << "ms";
}

struct MatchCase {
    std::string name;
    std::vector<Launcher> launchers;
    std::vector<Step> steps;
    std::vector<Firing> firings;  // everything fired until 3 s
    std::set<EntityID> withoutTarget{};
};
void PrintTo(const MatchCase& match, std::ostream* out) {
    *out << match.name;
}

// The manager's handler is the matcher, as in the engine; firing records
// the launcher and the time.
class HotkeyMatcherTest : public ::testing::TestWithParam<MatchCase> {
protected:
    HotkeyMatcherTest() {
        manager.start([this](std::int64_t key, std::uint64_t flags,
                             bool isKeyUp) { return matcher.handleHotkey(key, flags, isKeyUp); },
                      [this] { matcher.postStarted(); });
    }
    int elapsedMs() const {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(loop.now() - start).count());
    }
    void advanceTo(int ms) { loop.advanceBy(std::chrono::milliseconds(ms - elapsedMs())); }

    // A tap that claims keys in advance claims this one: a key down with its
    // modifiers, a key up by its key (the modifiers may be gone by then).
    void expectIntercepted(const KeyEvent& event) const {
        const auto keys = matcher.index().interceptedKeys();
        const bool claimed = std::any_of(keys.begin(), keys.end(), [&](const auto& key) {
            return key.keyCode == event.keyCode &&
                   (event.type == KeyEvent::Type::keyUp ||
                    key.modifiers == HotkeyIndex::matchedModifiers(event.flags));
        });
        EXPECT_TRUE(claimed) << "key " << event.keyCode << " flags " << event.flags;
    }

    void play(const MatchCase& match) {
        withoutTarget = match.withoutTarget;
        updateLaunchers(match.launchers);
        for (std::size_t i = 0; i < match.steps.size(); ++i) {
            const Step& step = match.steps[i];
            advanceTo(step.ms);
            EXPECT_EQ(eventTap.inject(step.event).swallowed, step.swallowed)
                << "step " << i << " at " << step.ms << " ms";
            if (step.swallowed) expectIntercepted(step.event);
        }
        advanceTo(3000);
        EXPECT_EQ(firings, match.firings);
    }

    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    const platform::TimePoint start = loop.now();
    platform::SimEventTap eventTap{loop};
    HotkeyManager manager{eventTap, loop, loop};
    DebugLog debugLog{root.path(), loop};
    // The matcher's launchers, each with a target unless listed in `withoutTarget`.
    void updateLaunchers(std::vector<Launcher> given) {
        launchers = std::move(given);
        matcher.updateLaunchers(launchers);
        // The strokes the matcher may swallow, claimed as the engine does.
        eventTap.setInterceptedKeys(matcher.index().interceptedKeys());
    }
    std::set<EntityID> withTarget() const {
        std::set<EntityID> ids;
        for (const auto& launcher : launchers)
            if (!withoutTarget.contains(launcher.id)) ids.insert(launcher.id);
        return ids;
    }

    std::vector<Launcher> launchers;
    std::set<EntityID> withoutTarget;
    std::vector<Firing> firings;
    HotkeyRecordingState recording;
    HotkeyMatcher matcher{manager,
                          loop,
                          debugLog,
                          recording,
                          {[this] { return withTarget(); },
                           [this](EntityID id) {
                               firings.push_back({id.rawValue, elapsedMs()});
                           }}};
};

TEST_P(HotkeyMatcherTest, Plays) {
    play(GetParam());
}

std::string caseName(const ::testing::TestParamInfo<MatchCase>& info) {
    return info.param.name;
}

// Sequences, single strokes and releases.
INSTANTIATE_TEST_SUITE_P(
    Strokes, HotkeyMatcherTest,
    ::testing::Values(
        MatchCase{"TwoStrokeSequenceFiresOnItsSecondStroke",
                  {sequence(1, {{K, cmd}, {J, cmd}})},
                  {{0, down(K, cmd), true},
                   {50, up(K, cmd), false},
                   {499, down(J, cmd), true},
                   {550, up(J, cmd), false}},
                  {{1, 499}}},
        MatchCase{"SecondStrokeAfterTheWindowStartsAfresh",
                  {sequence(1, {{K, cmd}, {J, cmd}})},
                  {{0, down(K, cmd), true}, {50, up(K, cmd), false}, {500, down(J, cmd), false}},
                  {}},
        MatchCase{"DoublePressIsASequenceOfEqualStrokes",
                  {sequence(1, {{K, cmd}, {K, cmd}})},
                  {{0, down(K, cmd), true}, {100, up(K, cmd), false}, {200, down(K, cmd), true}},
                  {{1, 200}}},
        MatchCase{"ThreeStrokesInTheNewerForm",
                  {sequence(1, {{K, cmd}, {J, cmd}, {L, 0}})},
                  {{0, down(K, cmd), true}, {300, down(J, cmd), true}, {600, down(L), true}},
                  {{1, 600}}},
        MatchCase{"ASingleStrokeEqualToASequenceStartNeverFiresAlone",
                  {tap(1, K, cmd), sequence(2, {{K, cmd}, {J, cmd}})},
                  {{0, down(K, cmd), true}, {100, up(K, cmd), false}, {900, down(K, 0), false}},
                  {}},
        MatchCase{"ASequenceWithoutTargetLeavesTheSingleStroke",
                  {tap(1, F5, 0), sequence(2, {{F5, 0}, {J, cmd}})},
                  {{0, down(F5), true}},
                  {{1, 0}},
                  {EntityID(2)}},
        MatchCase{"SameSequenceFiresBothInStoreOrder",
                  {sequence(2, {{K, cmd}, {J, cmd}}), sequence(1, {{K, cmd}, {J, cmd}})},
                  {{0, down(K, cmd), true}, {100, down(J, cmd), true}},
                  {{2, 100}, {1, 100}}},
        MatchCase{"ReleaseOnlySequenceTakesPrecedence",
                  {sequence(1, {{K, cmd}, {J, cmd}}), sequence(2, {{K, cmd}, {J, cmd}}, true)},
                  {{0, down(K, cmd), true},
                   {50, up(K, cmd), false},
                   {200, down(J, cmd), true},
                   {300, up(J, cmd), true}},
                  {{2, 300}}},
        MatchCase{"ReleaseOnlySequenceHeldPastTheWindowDoesNotFire",
                  {sequence(2, {{K, cmd}, {J, cmd}}, true)},
                  {{0, down(K, cmd), true}, {200, down(J, cmd), true}, {700, up(J, cmd), false}},
                  {}},
        MatchCase{"BrokenSequenceIsEvaluatedAsAFreshStroke",
                  {sequence(1, {{K, cmd}, {J, cmd}}), tap(2, F5, 0)},
                  {{0, down(K, cmd), true}, {100, down(F5), true}, {200, down(J, cmd), false}},
                  {{2, 100}}},
        MatchCase{"BrokenSequenceCanStartAnother",
                  {sequence(1, {{K, cmd}, {J, cmd}}), sequence(2, {{L, cmd}, {J, cmd}})},
                  {{0, down(K, cmd), true}, {100, down(L, cmd), true}, {200, down(J, cmd), true}},
                  {{2, 200}}},
        MatchCase{"UnmatchedKeysPass",
                  {tap(1, K, cmd)},
                  {{0, down(K, Mod::shift), false}, {10, down(J, cmd), false}, {20, up(J), false}},
                  {}},
        MatchCase{"ReleaseOnlyStrokeFiresButLetsTheUpFollowTheDown",
                  {onRelease(1, K, cmd)},
                  {{0, down(K, cmd), false}, {200, up(K, cmd), false}},
                  {{1, 200}}},
        MatchCase{"ReleasingTheModifierFirstIsNoRelease",
                  {onRelease(1, K, cmd)},
                  {{0, down(K, cmd), false}, {100, modifiersTo(0), false}, {200, up(K, 0), false}},
                  {}},
        MatchCase{"CapsLockAndFnMakeNoDifference",
                  {tap(1, K, cmd | Mod::capsLock), tap(2, F5, 0)},
                  {{0, down(K, cmd | Mod::function), true},
                   {100, up(K, cmd), true},
                   {200, down(F5, Mod::capsLock | Mod::function), true}},
                  {{1, 100}, {2, 200}}},
        MatchCase{"BareKeyZeroIsNotConfigured",
                  {tap(1, 0, 0)},
                  {{0, down(0), false}, {100, up(0), false}},
                  {}},
        MatchCase{"TapWithAModifierFiresOnItsOwnRelease",
                  {tap(1, K, cmd)},
                  {{0, down(K, cmd), true},
                   {100, down(J, cmd), false},
                   {200, up(J, cmd), false},
                   {300, up(K, cmd), true}},
                  {{1, 300}}},
        MatchCase{"TapWithoutModifierFiresOnPress",
                  {tap(1, F5, 0)},
                  {{0, down(F5), true}, {300, up(F5), false}},
                  {{1, 0}}},
        MatchCase{"NoActiveTargetNeitherFiresNorConsumes",
                  {tap(1, F5, 0), onRelease(2, K, cmd), sequence(3, {{J, cmd}, {L, cmd}})},
                  {{0, down(F5), false},
                   {100, down(K, cmd), false},
                   {200, up(K, cmd), false},
                   {300, down(J, cmd), false}},
                  {},
                  {EntityID(1), EntityID(2), EntityID(3)}}),
    caseName);

// Holds, deferred taps and repeats, with the system's own key repeat.
INSTANTIATE_TEST_SUITE_P(
    Timing, HotkeyMatcherTest,
    ::testing::Values(
        MatchCase{"HoldFiresWhenItsTimeIsReached",
                  {hold(1, K, cmd, 1.0f)},
                  {{0, down(K, cmd), true}, {1500, up(K, cmd), false}},
                  {{1, 1000}}},
        MatchCase{"HoldReleasedEarlyFiresNothing",
                  {hold(1, K, cmd, 1.0f)},
                  {{0, down(K, cmd), true}, {999, up(K, cmd), false}},
                  {}},
        MatchCase{"ReleasingAnotherKeyCancelsTheHold",
                  {hold(1, K, cmd, 1.0f)},
                  {{0, down(K, cmd), true}, {500, up(J, cmd), false}},
                  {}},
        MatchCase{"AModifierChangeLeavesTheHold",
                  {hold(1, K, cmd, 1.0f)},
                  {{0, down(K, cmd), true}, {500, modifiersTo(0), false}},
                  {{1, 1000}}},
        MatchCase{"ShortPressOfTapAndHoldFiresTheTapAtRelease",
                  {tap(1, K, cmd), hold(2, K, cmd, 1.0f)},
                  {{0, down(K, cmd), true}, {300, up(K, cmd), true}},
                  {{1, 300}}},
        MatchCase{"LongPressOfTapAndHoldFiresBoth",
                  {tap(1, F5, 0), hold(2, F5, 0, 1.0f)},
                  {{0, down(F5), true}, {1500, up(F5), true}},
                  {{2, 1000}, {1, 1500}}},
        MatchCase{"RepeatsEveryHalfSecondByDefault",
                  {repeating(1, F5, 0, std::nullopt)},
                  {{0, down(F5), true}, {1200, up(F5), false}},
                  {{1, 0}, {1, 500}, {1, 1000}}},
        MatchCase{"RepeatsAtItsOwnDelay",
                  {repeating(1, K, cmd, 0.2f)},
                  {{0, down(K, cmd), true}, {500, up(K, cmd), false}},
                  {{1, 0}, {1, 200}, {1, 400}}},
        MatchCase{"RepeatDelayZeroFiresOnce",
                  {repeating(1, F5, 0, 0.0f)},
                  {{0, down(F5), true}, {1000, up(F5), false}},
                  {{1, 0}}},
        MatchCase{"ReleasingWithOtherModifiersStopsTheRepeat",
                  {repeating(1, K, cmd, 0.5f)},
                  {{0, down(K, cmd), true}, {700, up(K, 0), false}},
                  {{1, 0}, {1, 500}}},
        MatchCase{"SystemRepeatLeavesAHoldAlone",
                  {hold(1, K, cmd, 1.0f)},
                  {{0, down(K, cmd), true},
                   {500, repeat(K, cmd), true},
                   {533, repeat(K, cmd), true},
                   {999, repeat(K, cmd), true},
                   {1100, repeat(K, cmd), true},
                   {1200, up(K, cmd), false}},
                  {{1, 1000}}},
        MatchCase{"SystemRepeatDoesNotFireARepeatingLauncherAgain",
                  {repeating(1, F5, 0, 0.5f)},
                  {{0, down(F5), true},
                   {300, repeat(F5), true},
                   {333, repeat(F5), true},
                   {700, repeat(F5), true},
                   {1200, up(F5), false}},
                  {{1, 0}, {1, 500}, {1, 1000}}},
        MatchCase{"SystemRepeatDoesNotCompleteADoublePress",
                  {sequence(1, {{K, cmd}, {K, cmd}})},
                  {{0, down(K, cmd), true}, {300, repeat(K, cmd), true}, {400, up(K, cmd), false}},
                  {}},
        MatchCase{"SystemRepeatOfAPassedKeyPasses",
                  {tap(1, K, cmd)},
                  {{0, down(J), false}, {300, repeat(J), false}, {400, up(J), false}},
                  {}},
        MatchCase{"ANewPressAfterALostReleaseIsMatchedAgain",
                  {tap(1, F5, 0)},
                  {{0, down(F5), true}, {300, down(F5), true}},
                  {{1, 0}, {1, 300}}}),
    caseName);

TEST_F(HotkeyMatcherTest, RecordingAHotkeyPassesKeysAndStopsEveryTimer) {
    updateLaunchers(
        {repeating(1, F5, 0, 0.5f), hold(2, K, cmd, 1.0f), sequence(3, {{J, cmd}, {L, cmd}})});
    EXPECT_TRUE(eventTap.inject(down(F5)).swallowed);
    EXPECT_TRUE(eventTap.inject(down(K, cmd)).swallowed);
    EXPECT_TRUE(eventTap.inject(down(J, cmd)).swallowed);
    loop.advanceBy(std::chrono::milliseconds(600));
    EXPECT_EQ(firings, (std::vector<Firing>{{1, 0}, {1, 500}}));

    recording.begin();
    EXPECT_FALSE(eventTap.inject(down(L, cmd)).swallowed) << "the recorder gets the key";
    recording.end();
    loop.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(firings.size(), 2u) << "no repeat and no hold after the recording began";
    EXPECT_TRUE(manager.currentSequence().empty());
}

TEST_F(HotkeyMatcherTest, ABlockedKeyPassesAndLeavesTheSequence) {
    updateLaunchers({sequence(1, {{K, cmd}, {J, cmd}}), tap(2, L, cmd)});
    matcher.setContextPolicy({.suppressedCombos = {cmd | L}});
    EXPECT_TRUE(eventTap.inject(down(K, cmd)).swallowed);
    EXPECT_FALSE(eventTap.inject(down(L, cmd)).swallowed);
    EXPECT_FALSE(eventTap.inject(down(L, cmd | Mod::capsLock)).swallowed);
    EXPECT_TRUE(eventTap.inject(down(J, cmd)).swallowed) << "the blocked key did not break it";
    loop.runUntilIdle();
    EXPECT_EQ(firings, (std::vector<Firing>{{1, 0}}));

    matcher.setContextPolicy({.suppressAllHotkeys = true, .suppressedCombos = {cmd | L}});
    EXPECT_FALSE(eventTap.inject(down(K, cmd)).swallowed);
}

TEST_F(HotkeyMatcherTest, LogsOnlyModifiedKeyDownsAHotkeyUses) {
    updateLaunchers({sequence(1, {{K, cmd}, {J, cmd}}), tap(2, F5, 0)});
    eventTap.inject(down(K, cmd | Mod::capsLock));
    eventTap.inject(up(K, cmd));
    eventTap.inject(down(J, cmd));
    // Typing with Shift or Command held that no hotkey uses stays unrecorded.
    for (std::int64_t key : {35, 0, 1, 1, 13, 31, 15, 2})
        eventTap.inject(down(key, Mod::shift));
    eventTap.inject(down(L, cmd));
    eventTap.inject(down(J, Mod::shift));
    eventTap.inject(down(F5, Mod::function));
    loop.runUntilIdle();
    const auto lines = platform::readWholeFile(root / "qivra_debug.log").value_or("");
    EXPECT_NE(lines.find("handleHotkey: keycode=40 modifiers=0x110000 isKeyUp=false"),
              std::string::npos);
    EXPECT_NE(lines.find("handleHotkey: keycode=38 modifiers=0x100000 isKeyUp=false"),
              std::string::npos);
    EXPECT_EQ(lines.find("modifiers=0x20000"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("keycode=37"), std::string::npos);
    EXPECT_EQ(lines.find("keycode=96"), std::string::npos);
    EXPECT_EQ(lines.find("isKeyUp=true"), std::string::npos);
}

TEST_F(HotkeyMatcherTest, KeysThatStartNothingLeaveTheMainThreadAlone) {
    updateLaunchers({tap(1, F5, 0), hold(2, K, cmd, 1.0f)});
    // Each key reaches the matcher as it comes, not from the tap's batch
    // timer, so the queue holds only what the matcher posted.
    eventTap.setPromptObservation(true);
    loop.runUntilIdle();
    const auto idle = loop.pendingTasks();  // the manager's health check
    // Typing that no hotkey uses.
    for (std::int64_t key : {0, 1, 2, 35}) {
        EXPECT_FALSE(eventTap.inject(down(key, Mod::shift)).swallowed);
        EXPECT_FALSE(eventTap.inject(up(key, Mod::shift)).swallowed);
    }
    EXPECT_EQ(loop.pendingTasks(), idle);
    // A hold still ends at the next release, of whatever key, and only once.
    EXPECT_TRUE(eventTap.inject(down(K, cmd)).swallowed);
    eventTap.inject(down(0));
    eventTap.inject(up(0));
    loop.advanceBy(std::chrono::seconds(2));
    EXPECT_TRUE(firings.empty());
    eventTap.inject(up(K, cmd));
    EXPECT_EQ(loop.pendingTasks(), idle);
}

}  // namespace
}  // namespace qivra
