#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/speech/PushToTalkDetector.h"
#include "editor/speech/SpeechTypes.h"

namespace qivra::editor {
namespace {

using Type = platform::KeyEvent::Type;
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t shift = HotkeyPreset::shift;
constexpr std::uint64_t control = HotkeyPreset::control;
constexpr std::uint64_t option = HotkeyPreset::option;
constexpr std::uint64_t command = HotkeyPreset::command;

// One event of a stream and when it comes.
struct Step {
    double at;
    platform::KeyEvent event;
};

Step down(double at, std::int64_t key, std::uint64_t flags, bool repeat = false) {
    return {at, {Type::keyDown, key, flags, 0, repeat}};
}
Step up(double at, std::int64_t key, std::uint64_t flags) {
    return {at, {Type::keyUp, key, flags, 0, false}};
}
Step flags(double at, std::uint64_t flags) {
    return {at, {Type::flagsChanged, 59, flags, 0, false}};
}

struct Case {
    std::string name;
    std::string preset;
    std::vector<Step> steps;
    // Per step: swallowed?
    std::vector<bool> swallowed;
    int presses;
    int releases;
};

class PushToTalkDetection : public ::testing::TestWithParam<Case> {};

TEST_P(PushToTalkDetection, SwallowsAndReportsAsThePresetSays) {
    const Case& c = GetParam();
    const HotkeyPreset& preset = HotkeyPreset::withID(c.preset);
    PushToTalkTapState state;
    state.keyCode = preset.keyCode;
    state.requiredModifiers = preset.modifiers;
    state.doubleControl = preset.id == "ctrl-ctrl";
    int presses = 0, releases = 0;
    state.onPress = [&] { ++presses; };
    state.onRelease = [&] { ++releases; };
    std::vector<bool> swallowed;
    for (const auto& step : c.steps)
        swallowed.push_back(handlePushToTalkEvent(state, step.event, 1000 + step.at, false));
    EXPECT_EQ(swallowed, c.swallowed);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(releases, c.releases);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, PushToTalkDetection,
    ::testing::Values(
        Case{"HeldKeyReportsOnePress",
             "ctrl-opt-space",
             {down(0, 49, control | option), down(0.5, 49, control | option, true),
              down(0.6, 49, control | option, true), up(0.7, 49, control | option)},
             {true, true, true, true},
             1,
             1},
        Case{"ExtraShiftPasses",
             "ctrl-opt-space",
             {down(0, 49, control | option | shift), up(0.1, 49, control | option | shift)},
             {false, false},
             0,
             0},
        Case{"MissingModifierPasses", "ctrl-opt-space", {down(0, 49, control)}, {false}, 0, 0},
        Case{"CapsLockDoesNotMatter",
             "f5",
             {down(0, 96, capsLock), up(0.1, 96, capsLock)},
             {true, true},
             1,
             1},
        Case{"F5WithCommandPasses", "f5", {down(0, 96, command)}, {false}, 0, 0},
        Case{"OtherKeysPass", "f5", {down(0, 0, 0), up(0.1, 0, 0)}, {false, false}, 0, 0},
        Case{"ReleaseWithoutPressPasses", "f5", {up(0, 96, 0)}, {false}, 0, 0},
        Case{"DoubleControlWithinTheWindowToggles",
             "ctrl-ctrl",
             {flags(0, control), flags(0.1, 0), flags(0.3, control), flags(0.35, 0)},
             {false, false, true, false},
             1,
             0},
        Case{"DoubleControlTooSlowStartsAgain",
             "ctrl-ctrl",
             {flags(0, control), flags(0.1, 0), flags(0.5, control), flags(0.6, 0),
              flags(0.7, control)},
             {false, false, false, false, true},
             1,
             0},
        Case{"ControlWithoutReleaseDoesNotCount",
             "ctrl-ctrl",
             {flags(0, control), flags(0.1, control)},
             {false, false},
             0,
             0},
        Case{"CommandCancelsADoubleTap",
             "ctrl-ctrl",
             {flags(0, control), flags(0.1, 0), flags(0.2, control | command)},
             {false, false, false},
             0,
             0},
        Case{"ShiftOrOptionCancelToo",
             "ctrl-ctrl",
             {flags(0, control), flags(0.05, 0), flags(0.1, option), flags(0.15, 0),
              flags(0.2, control), flags(0.25, shift), flags(0.3, 0), flags(0.35, control)},
             {false, false, false, false, false, false, false, false},
             0,
             0},
        Case{"KeysDoNotReachTheDoubleTap",
             "ctrl-ctrl",
             {flags(0, control), down(0.05, 0, control), flags(0.1, 0), flags(0.2, control)},
             {false, false, false, true},
             1,
             0}),
    [](const auto& info) { return info.param.name; });

TEST(PushToTalkDetection, RecordingAHotkeyPassesEverythingAndReleasesAPress) {
    PushToTalkTapState state;
    state.keyCode = 96;
    int releases = 0;
    state.onRelease = [&] { ++releases; };
    ASSERT_TRUE(handlePushToTalkEvent(state, down(0, 96, 0).event, 1, false));
    EXPECT_FALSE(handlePushToTalkEvent(state, up(0.1, 96, 0).event, 1.1, true));
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(state.pressed);
    // A fresh press after recording ends is reported again.
    EXPECT_TRUE(handlePushToTalkEvent(state, down(0.2, 96, 0).event, 1.2, false));

    PushToTalkTapState control;
    control.doubleControl = true;
    handlePushToTalkEvent(control, flags(0, HotkeyPreset::control).event, 1, false);
    handlePushToTalkEvent(control, flags(0.1, 0).event, 1.1, false);
    EXPECT_FALSE(
        handlePushToTalkEvent(control, flags(0.2, HotkeyPreset::control).event, 1.2, true));
    EXPECT_FALSE(control.controlTapArmed);
    EXPECT_EQ(control.lastControlPressTime, 0);
}

}  // namespace
}  // namespace qivra::editor
