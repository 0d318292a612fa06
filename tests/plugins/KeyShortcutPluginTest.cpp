#include "plugins/input-text-scripts/KeyShortcutPlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/plugins/TypingSession.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using platform::KeySourceState;
using platform::SynthesizedKeyEvent;
using testing::runOnWorker;
using Resolved = KeyShortcutPlugin::Resolved;

constexpr std::uint64_t command = 0x100000, shift = 0x20000, option = 0x80000, control = 0x40000,
                        capsLock = 0x10000, function = 0x800000;

SynthesizedKeyEvent down(std::uint16_t key, std::uint64_t flags) {
    return {KeySourceState::hidSystem, key, true, flags, {}};
}
SynthesizedKeyEvent up(std::uint16_t key, std::uint64_t flags) {
    return {KeySourceState::hidSystem, key, false, flags, {}};
}

class KeyShortcutPluginTest : public testing::TypingSession {
protected:
    auto run(const AnyCodableMap& data) {
        return runOnWorker(loop, [&] { return plugin.execute(data, {}); });
    }

    std::shared_ptr<platform::SimulatedKeyboardLayout> layout =
        std::make_shared<platform::SimulatedKeyboardLayout>();
    KeyCodeMap keys{layout};
    KeyShortcutPlugin plugin{synth, loop, workspace, typingTarget, keys};
};

TEST_F(KeyShortcutPluginTest, Resolves) {
    const std::vector<std::pair<AnyCodableMap, Resolved>> cases = {
        {{}, {1, std::nullopt, 0}},
        {{{"actionType", AnyCodable(0)}, {"keyDown", AnyCodable(false)}}, {3, std::nullopt, 0}},
        {{{"keyDown", AnyCodable(false)}, {"keyUp", AnyCodable(false)}}, {1, std::nullopt, 0}},
        {{{"keyDown", AnyCodable(1)}, {"keyUp", AnyCodable(0)}}, {2, std::nullopt, 0}},
        {{{"actionType", AnyCodable("x")}, {"Action", AnyCodable(5)}}, {5, std::nullopt, 0}},
        {{{"keycode", AnyCodable(0x100000 + 8)}}, {1, 8, command}},
        {{{"keycode", AnyCodable(300)}}, {1, 44, 0}},
        {{{"Keycode", AnyCodable(200)}}, {1, 200, 0}},
        {{{"keycode", AnyCodable(0)}, {"command", AnyCodable(true)}}, {1, std::nullopt, command}},
        {{{"keycode", AnyCodable(0)}, {"command", AnyCodable(true)}, {"hasKey", AnyCodable(true)}},
         {1, 0, command}},
        {{{"keycode", AnyCodable(0)}, {"command", AnyCodable(1)}, {"asciiCode", AnyCodable(97)}},
         {1, 0, command}},
        {{{"keycode", AnyCodable(0)}}, {1, 0, 0}},
        {{{"keycode", AnyCodable("junk")}}, {1, 0, 0}},
        {{{"keycode", AnyCodable(40)}, {"hasKey", AnyCodable(false)}, {"shift", AnyCodable(true)}},
         {1, std::nullopt, shift}},
        // Bits outside the six modifiers are dropped; a negative mask is ignored.
        {{{"keycode", AnyCodable(1)}, {"modifiers", AnyCodable(0x100000 | 0x100 | 0x1000000)}},
         {1, 1, command}},
        {{{"keycode", AnyCodable(1)}, {"modifiers", AnyCodable(-1)}}, {1, 1, 0}},
        {{{"keycode", AnyCodable(1)},
          {"option", AnyCodable(true)},
          {"control", AnyCodable(true)},
          {"capsLock", AnyCodable(true)},
          {"function", AnyCodable(true)},
          {"shift", AnyCodable("yes")}},
         {1, 1, option | control | capsLock | function}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(KeyShortcutPlugin::resolve(cases[i].first), cases[i].second) << "case " << i;
}

TEST_F(KeyShortcutPluginTest, ValidationTexts) {
    EXPECT_EQ(plugin.validate({}),
              "Click Record, then press the key or key combination this command should simulate. "
              "You can also tick modifier keys alone (for example Ctrl) to hold just those.");
    EXPECT_EQ(plugin.validate({{"keycode", AnyCodable(200)}}),
              "Invalid key code 200. Click Record and press the key again.");
    EXPECT_EQ(plugin.validate({{"keycode", AnyCodable(-3)}}),
              "Invalid key code -3. Click Record and press the key again.");
    EXPECT_EQ(plugin.validate({{"actionType", AnyCodable(5)}, {"keycode", AnyCodable(1)}}),
              "Unknown key command 5. Choose Type, Press or Release.");
    EXPECT_EQ(plugin.validate({{"keycode", AnyCodable(300)}}), std::nullopt);
    EXPECT_EQ(plugin.validate({{"command", AnyCodable(true)}}), std::nullopt);
    // Execution reports the same words and posts nothing.
    EXPECT_EQ(run({{"keycode", AnyCodable(200)}}).result.failureMessage(),
              "Invalid key code 200. Click Record and press the key again.");
    EXPECT_TRUE(synth.events().empty());
}

TEST_F(KeyShortcutPluginTest, DisplayStrings) {
    EXPECT_EQ((Resolved{1, 40, command | shift}).displayString(keys), "Ctrl+Shift+K");
    EXPECT_EQ((Resolved{1, std::nullopt, command | option}).displayString(keys),
              "Ctrl+Alt (modifiers only)");
    EXPECT_EQ((Resolved{1, std::nullopt, 0}).displayString(keys), "(nothing)");
}

TEST_F(KeyShortcutPluginTest, TypePressesModifiersThenKeyAndReleasesInReverse) {
    const auto outcome = run(
        {{"keycode", AnyCodable(40)}, {"command", AnyCodable(true)}, {"shift", AnyCodable(true)}});
    EXPECT_EQ(outcome.result, PluginResult::success());
    const std::vector<SynthesizedKeyEvent> expected = {
        down(55, command),       down(56, command | shift), down(40, command | shift),
        up(40, command | shift), up(56, command),           up(55, 0),
    };
    EXPECT_EQ(synth.events(), expected);
    // 0.005 s between two events and 0.02 s more between the down and the up
    // half; nothing after the last event, so the run ends with its last key.
    const auto posted = synth.posted();
    EXPECT_NEAR(platform::toSeconds(posted[3].at - posted[2].at), 0.025, 1e-9);
    EXPECT_NEAR(outcome.seconds, 5 * 0.005 + 0.02, 1e-9);
    EXPECT_NEAR(platform::toSeconds(posted[5].at - posted[0].at), outcome.seconds, 1e-9);
}

TEST_F(KeyShortcutPluginTest, ModifiersOnlyNeedNoFrontApplicationAndFunctionIsAFlag) {
    workspace.bringToFront(0);
    const auto outcome = run({{"keycode", AnyCodable(0)},
                              {"control", AnyCodable(true)},
                              {"capsLock", AnyCodable(true)},
                              {"option", AnyCodable(true)},
                              {"shift", AnyCodable(true)},
                              {"command", AnyCodable(true)},
                              {"function", AnyCodable(true)}});
    EXPECT_EQ(outcome.result, PluginResult::success());
    const std::uint64_t all = command | shift | capsLock | option | control | function;
    const std::vector<SynthesizedKeyEvent> expected = {
        down(55, function | command),
        down(56, function | command | shift),
        down(57, function | command | shift | capsLock),
        down(58, function | command | shift | capsLock | option),
        down(59, all),
        up(59, all & ~control),
        up(58, function | command | shift | capsLock),
        up(57, function | command | shift),
        up(56, function | command),
        up(55, function),
    };
    EXPECT_EQ(synth.events(), expected);
}

TEST_F(KeyShortcutPluginTest, PressAndReleaseHalves) {
    const AnyCodableMap press = {{"actionType", AnyCodable(2)},
                                 {"keycode", AnyCodable(0x100000 + 8)}};
    EXPECT_EQ(run(press).result,
              PluginResult::successWithOutput(
                  "Holding Ctrl+C down. Add a Release Key command with the same key to let go."));
    EXPECT_EQ(synth.events(), (std::vector{down(55, command), down(8, command)}));
    synth.clear();
    const AnyCodableMap release = {{"actionType", AnyCodable(3)},
                                   {"keycode", AnyCodable(0x100000 + 8)}};
    EXPECT_EQ(run(release).result, PluginResult::success());
    EXPECT_EQ(synth.events(), (std::vector{up(8, command), up(55, 0)}));

    // The key is named after what it types on the layout the plugin was given.
    auto german = platform::SimulatedKeyboardLayout::usAnsi();
    german[16] = "z";
    layout->install("de", german);
    layout->select("de");
    const AnyCodableMap pressY = {{"actionType", AnyCodable(2)}, {"keycode", AnyCodable(16)}};
    EXPECT_EQ(run(pressY).result,
              PluginResult::successWithOutput(
                  "Holding Z down. Add a Release Key command with the same key to let go."));
}

TEST_F(KeyShortcutPluginTest, NeedsATargetApplicationForAKey) {
    workspace.bringToFront(ownPid);  // only this product is in front
    EXPECT_EQ(
        run({{"keycode", AnyCodable(40)}, {"command", AnyCodable(true)}}).result,
        PluginResult::failure("No target app to send Ctrl+K to. Click into the app that should "
                              "receive the key, then click Test again."));
    EXPECT_TRUE(synth.events().empty());

    // The last user application is brought back first.
    typingTarget.setLastUserAppBundleID("org.example.Editor");
    EXPECT_EQ(run({{"keycode", AnyCodable(40)}}).result, PluginResult::success());
    EXPECT_EQ(workspace.frontmostApplication()->pid, editorPid);
}

TEST_F(KeyShortcutPluginTest, SourceFailure) {
    synth.setSourceCreationFails(true);
    EXPECT_EQ(run({{"keycode", AnyCodable(1)}}).result,
              PluginResult::failure("Could not create a keyboard event source."));
}

TEST_F(KeyShortcutPluginTest, AFailedEventMidwayReleasesWhatWasPressed) {
    // The key itself cannot be pressed: both held modifiers come up again.
    synth.failEventsWhen([](const SynthesizedKeyEvent& e) { return e.keyCode == 40 && e.keyDown; });
    EXPECT_EQ(run({{"keycode", AnyCodable(40)},
                   {"command", AnyCodable(true)},
                   {"shift", AnyCodable(true)},
                   {"function", AnyCodable(true)}})
                  .result,
              PluginResult::failure("Failed to create key down event for keycode 40: The simulated "
                                    "desktop refused the event."));
    EXPECT_EQ(synth.events(),
              (std::vector{down(55, function | command), down(56, function | command | shift),
                           up(56, function | command), up(55, function)}));

    // A modifier up that fails does not keep the others down.
    synth.clear();
    synth.failEventsWhen(
        [](const SynthesizedKeyEvent& e) { return e.keyCode == 56 && !e.keyDown; });
    EXPECT_EQ(run({{"actionType", AnyCodable(3)},
                   {"keycode", AnyCodable(40)},
                   {"command", AnyCodable(true)},
                   {"shift", AnyCodable(true)}})
                  .result,
              PluginResult::failure("Failed to create key up event for keycode 56: The simulated "
                                    "desktop refused the event."));
    EXPECT_EQ(synth.events(), (std::vector{up(40, command | shift), up(55, 0)}));
}

}  // namespace
}  // namespace qivra::plugins
