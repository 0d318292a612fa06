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
             {0, Flag::command, "Ctrl+A"},
             {0, Flag::shift | Flag::command, "Ctrl+Shift+A"},
             {122, Flag::control | Flag::option, "Super+Alt+F1"},
             {49, Flag::control, "Super+Space"},
             {49, 0, "Space"},
             {10, 0, "Key10"},
             {10, Flag::command, "Ctrl+Key10"},
             {36, Flag::shift, "Shift+Return"},
             {18, Flag::shift, "Shift+1"},
             {81, 0, "Num+="},
             {87, Flag::command, "Ctrl+Num+5"},
             {69, 0, "Num++"},
             {114, 0, "Ins"},
             {71, 0, "NumLock"},
             {0, Flag::command | Flag::capsLock | Flag::function, "Ctrl+A"},
             {40, Flag::command | Flag::shift | Flag::option | Flag::control,
              "Super+Ctrl+Alt+Shift+K"},
         }) {
        EXPECT_EQ(keys.displayString(code, modifiers), text) << code;
    }
}

TEST_F(KeyCodeMapTest, ParseReadsTheLinuxAndTheGlyphForm) {
    struct Case {
        const char* text;
        std::optional<HotkeyStroke> stroke;
    };
    const std::uint64_t superAlt = Flag::control | Flag::option;
    for (const auto& [text, stroke] : std::initializer_list<Case>{
             // the glyph form earlier versions stored and showed
             {"⌘⇧K", HotkeyStroke{40, Flag::command | Flag::shift}},
             {" ⌃⌥F1\n", HotkeyStroke{122, superAlt}},
             {"⌃⌥K", HotkeyStroke{40, superAlt}},
             {"⌘space", HotkeyStroke{49, Flag::command}},
             {"⌘SPACE", HotkeyStroke{49, Flag::command}},
             {"kp↩", HotkeyStroke{76, 0}},
             {"⌘⌫", HotkeyStroke{51, Flag::command}},
             {"Help", HotkeyStroke{114, 0}},
             // the Linux form, in any order and letter case
             {"Super+Alt+K", HotkeyStroke{40, superAlt}},
             {"Alt+Super+K", HotkeyStroke{40, superAlt}},
             {"ctrl+alt+k", HotkeyStroke{40, Flag::command | Flag::option}},
             {"Ctrl + Shift + Return", HotkeyStroke{36, Flag::command | Flag::shift}},
             {"Meta+F1", HotkeyStroke{122, Flag::control}},
             {"Ctrl+Num+5", HotkeyStroke{87, Flag::command}},
             {"Num++", HotkeyStroke{69, 0}},
             {"Ctrl++", std::nullopt},  // no key of the US layout types "+" unshifted
             {"a", HotkeyStroke{0, 0}},
             {"Super", HotkeyStroke{59, 0}},
             // neither form
             {"⌘⇧", std::nullopt},
             {"Ctrl+Shift+", std::nullopt},
             {"Hyper+K", std::nullopt},
             {"fnF1", std::nullopt},
             {"⇪A", std::nullopt},
             {"", std::nullopt},
         })
        EXPECT_EQ(keys.parse(text), stroke) << text;
    for (std::int64_t code : {0, 12, 27, 42, 50, 96, 123, 76, 69, 87, 114, 55, 59})
        for (std::uint64_t modifiers :
             {std::uint64_t{0}, Flag::shift | Flag::command, Flag::control | Flag::option})
            EXPECT_EQ(keys.parse(keys.displayString(code, modifiers)),
                      (HotkeyStroke{code, modifiers}))
                << keys.displayString(code, modifiers);
}

TEST_F(KeyCodeMapTest, ParseFollowsTheLayoutAndFallsBackWithoutOne) {
    // A layout that puts Z where the US layout has Y (a German keyboard).
    auto german = platform::SimulatedKeyboardLayout::usAnsi();
    german[6] = "y";
    german[16] = "z";
    layout->install("de", german);
    layout->select("de");
    EXPECT_EQ(keys.parse("⌘Z")->keycode, 16);
    EXPECT_EQ(keys.parse("Ctrl+Z")->keycode, 16);
    EXPECT_EQ(keys.displayString(16, Flag::command), "Ctrl+Z");
    EXPECT_EQ(keys.currentKeyboardLayoutID(), "de");

    auto noQ = german;
    noQ.erase(12);
    layout->install("no-q", noQ);
    layout->select("no-q");
    EXPECT_FALSE(keys.parse("Q"));  // readable layout, no key types it

    layout->select(std::nullopt);
    EXPECT_EQ(keys.currentKeyboardLayoutID(), "unknown");
    EXPECT_EQ(keys.parse("Q"), (HotkeyStroke{12, 0}));  // the table's US names stand
    EXPECT_EQ(keys.displayString(0, Flag::command), "Ctrl+A");
    EXPECT_EQ(keys.characterForKeyCode(0, std::string("us")), "a");
    EXPECT_FALSE(keys.characterForKeyCode(0, std::string("missing")));
    EXPECT_FALSE(keys.characterForKeyCode(70000, std::string("us")));
}

TEST_F(KeyCodeMapTest, KeyAndModifierNames) {
    EXPECT_EQ(keys.keyName(0), "A");
    EXPECT_EQ(keys.keyName(96), "F5");
    EXPECT_EQ(keys.keyName(49), "Space");
    EXPECT_EQ(keys.keyName(81), "Num+=");
    EXPECT_EQ(keys.keyName(59), "Super");
    EXPECT_EQ(keys.keyName(10), "Key10");
    EXPECT_EQ(KeyCodeMap::modifierNames(Flag::command | Flag::capsLock), "Ctrl+CapsLock");
    EXPECT_EQ(KeyCodeMap::modifierNames(0x9F0000 | Flag::function),
              "Super+Ctrl+Alt+Shift+CapsLock+Fn");
    EXPECT_EQ(KeyCodeMap::modifierNames(0), "");
    struct Case {
        const char* name;
        std::optional<std::uint64_t> flag;
    };
    for (const auto& [name, flag] : std::initializer_list<Case>{
             {"ctrl", Flag::command},
             {"Control", Flag::command},
             {"CMD", Flag::command},
             {"command", Flag::command},
             {"alt", Flag::option},
             {"Option", Flag::option},
             {"opt", Flag::option},
             {"super", Flag::control},
             {"Meta", Flag::control},
             {"win", Flag::control},
             {" shift ", Flag::shift},
             {"hyper", std::nullopt},
             {"", std::nullopt},
             {"⌘", std::nullopt},
         })
        EXPECT_EQ(KeyCodeMap::modifierFlagNamed(name), flag) << name;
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
    HotkeyRecordingState recording;
    recording.end();
    recording.begin();
    recording.end();
    recording.end();
    EXPECT_FALSE(recording.isRecording());
    recording.begin();
    recording.begin();
    recording.end();
    EXPECT_TRUE(recording.isRecording());
    recording.end();

    // Many more ends than begins from several threads: once all are done a
    // single begin must turn recording on, which fails if the count dipped.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&recording] {
            for (int i = 0; i < 1000; ++i) {
                recording.begin();
                recording.end();
                recording.end();
            }
        });
    threads.clear();
    EXPECT_FALSE(recording.isRecording());
    recording.begin();
    EXPECT_TRUE(recording.isRecording());
    recording.end();
    EXPECT_FALSE(recording.isRecording());
}

}  // namespace
}  // namespace qivra
