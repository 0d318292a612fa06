#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "models/keys/HotkeyRecordingState.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/sim/SimulatedKeyboardLayout.h"

namespace qivra {
namespace {

namespace Flag = ModifierFlag;

class KeyCodeMapTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::SimulatedKeyboardLayout> layout =
        std::make_shared<platform::SimulatedKeyboardLayout>();
    KeyCodeMap keys{layout};
};

TEST_F(KeyCodeMapTest, DisplayStringOnTheUSLayout) {
    struct Case {
        std::int64_t code;
        std::uint64_t modifiers;
        const char* text;
    };
    for (const auto& [code, modifiers, text] : std::initializer_list<Case>{
             {0, Flag::command, "⌘a"},
             {0, Flag::shift | Flag::command, "⇧⌘A"},
             {122, Flag::control | Flag::option, "⌃⌥F1"},
             {49, 0, "Space"},
             {10, 0, "Key10"},
             {10, Flag::command, "⌘Key10"},
             {36, Flag::shift, "⇧↩"},
             {18, Flag::shift, "⇧1"},
             {81, 0, "="},
             {0, Flag::command | Flag::capsLock | Flag::function, "⌘a"},
             {40, Flag::command | Flag::shift | Flag::option | Flag::control, "⌃⌥⇧⌘K"},
         }) {
        EXPECT_EQ(keys.displayString(code, modifiers), text) << code;
    }
}

TEST_F(KeyCodeMapTest, ParseReadsDisplayStringsBack) {
    EXPECT_EQ(keys.parse("⌘⇧K"), (HotkeyStroke{40, Flag::command | Flag::shift}));
    EXPECT_EQ(keys.parse(" ⌃⌥F1\n"), (HotkeyStroke{122, Flag::control | Flag::option}));
    EXPECT_EQ(keys.parse("⌘space"), (HotkeyStroke{49, Flag::command}));
    EXPECT_EQ(keys.parse("⌘SPACE"), (HotkeyStroke{49, Flag::command}));
    EXPECT_EQ(keys.parse("a"), (HotkeyStroke{0, 0}));
    EXPECT_EQ(keys.parse("kp↩"), (HotkeyStroke{76, 0}));
    EXPECT_FALSE(keys.parse("⌘⇧"));
    EXPECT_FALSE(keys.parse("fnF1"));
    EXPECT_FALSE(keys.parse("⇪A"));
    EXPECT_FALSE(keys.parse(""));
    for (std::int64_t code : {0, 12, 27, 42, 50, 96, 123, 76})
        for (std::uint64_t modifiers : {std::uint64_t{0}, Flag::shift | Flag::command})
            EXPECT_EQ(keys.parse(keys.displayString(code, modifiers)),
                      (HotkeyStroke{code, modifiers}));
}

TEST_F(KeyCodeMapTest, ParseFollowsTheLayoutAndFallsBackWithoutOne) {
    // A layout that puts Z where the US layout has Y (a German keyboard).
    auto german = platform::SimulatedKeyboardLayout::usAnsi();
    german[6] = "y";
    german[16] = "z";
    layout->install("de", german);
    layout->select("de");
    EXPECT_EQ(keys.parse("⌘Z")->keycode, 16);
    EXPECT_EQ(keys.displayString(16, Flag::command), "⌘z");
    EXPECT_EQ(keys.currentKeyboardLayoutID(), "de");

    auto noQ = german;
    noQ.erase(12);
    layout->install("no-q", noQ);
    layout->select("no-q");
    EXPECT_FALSE(keys.parse("Q"));  // readable layout, no key types it

    layout->select(std::nullopt);
    EXPECT_EQ(keys.currentKeyboardLayoutID(), "unknown");
    EXPECT_EQ(keys.parse("Q"), (HotkeyStroke{12, 0}));  // the table's US names stand
    EXPECT_EQ(keys.displayString(0, Flag::command), "⌘a");
    EXPECT_EQ(keys.characterForKeyCode(0, std::string("us")), "a");
    EXPECT_FALSE(keys.characterForKeyCode(0, std::string("missing")));
    EXPECT_FALSE(keys.characterForKeyCode(70000, std::string("us")));
}

TEST_F(KeyCodeMapTest, KeyNamesAndSymbols) {
    EXPECT_EQ(keys.keyName(0), "A");
    EXPECT_EQ(keys.keyName(96), "F5");
    EXPECT_EQ(keys.keyName(49), "Space");
    EXPECT_EQ(keys.keyName(81), "=");
    EXPECT_EQ(keys.keyName(10), "Key10");
    EXPECT_EQ(KeyCodeMap::modifierSymbols(Flag::command | Flag::capsLock), "⌘⇪");
    EXPECT_EQ(KeyCodeMap::modifierSymbols(0x9F0000 | Flag::function), "⌃⌥⇧⌘⇪fn");
    EXPECT_EQ(KeyCodeMap::modifierSymbols(0), "");
}

TEST(KeyCodeMapRulesTest, PackingAndRecording) {
    const std::int64_t packed = KeyCodeMap::combine(37, Flag::command);
    EXPECT_EQ(packed, 1048613);
    EXPECT_EQ(KeyCodeMap::extractKeycode(packed), 37);
    EXPECT_EQ(KeyCodeMap::extractModifiers(packed), Flag::command);
    EXPECT_EQ(KeyCodeMap::extractModifiers(packed | (std::int64_t{1} << 40)), Flag::command);
    EXPECT_EQ(KeyCodeMap::recordedHotkey(5, Flag::command | Flag::capsLock | 0x100 | (1ull << 33)),
              (HotkeyStroke{5, Flag::command}));
    EXPECT_TRUE(KeyCodeMap::canRecordLauncher(122, 0));
    EXPECT_TRUE(KeyCodeMap::canRecordLauncher(0, Flag::option));
    EXPECT_FALSE(KeyCodeMap::canRecordLauncher(0, 0));
    EXPECT_FALSE(KeyCodeMap::canRecordLauncher(36, 0));
    EXPECT_FALSE(KeyCodeMap::canRecordLauncher(0, Flag::capsLock));
    EXPECT_TRUE(KeyCodeMap::isEmptyHotkey(0, 0));
    EXPECT_TRUE(KeyCodeMap::hasRecordedHotkey(0, Flag::shift));
}

TEST(HotkeyRecordingStateTest, CountsRecordersAndNeverGoesNegative) {
    HotkeyRecordingState::end();
    HotkeyRecordingState::begin();
    HotkeyRecordingState::end();
    HotkeyRecordingState::end();
    EXPECT_FALSE(HotkeyRecordingState::isRecording());
    HotkeyRecordingState::begin();
    HotkeyRecordingState::begin();
    HotkeyRecordingState::end();
    EXPECT_TRUE(HotkeyRecordingState::isRecording());
    HotkeyRecordingState::end();

    // Many more ends than begins from several threads: once all are done a
    // single begin must turn recording on, which fails if the count dipped.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                HotkeyRecordingState::begin();
                HotkeyRecordingState::end();
                HotkeyRecordingState::end();
            }
        });
    threads.clear();
    EXPECT_FALSE(HotkeyRecordingState::isRecording());
    HotkeyRecordingState::begin();
    EXPECT_TRUE(HotkeyRecordingState::isRecording());
    HotkeyRecordingState::end();
    EXPECT_FALSE(HotkeyRecordingState::isRecording());
}

}  // namespace
}  // namespace qivra
