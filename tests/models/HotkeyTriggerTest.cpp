#include <gtest/gtest.h>

#include "models/keys/HotkeyTrigger.h"
#include "models/keys/ModifierFlags.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

TEST(HotkeyTriggerTest, KeycodeAloneReadsWithDefaults) {
    const HotkeyTrigger trigger = readJson<HotkeyTrigger>(R"({"keycode":12})");
    EXPECT_EQ(trigger, (HotkeyTrigger{.keycode = 12}));
    EXPECT_FALSE(trigger.isSequence());
    EXPECT_EQ(
        rewritten<HotkeyTrigger>(R"({"keycode":12,"sequenceTimeout":0.5})"),
        Json::parse(R"({"keycode":12,"modifiers":0,"releaseOnly":false,"repeatEnabled":false})"));
    EXPECT_EQ(readFailure<HotkeyTrigger>(R"({"modifiers":0})"),
              R"(keycode: No value associated with key "keycode".)");
}

TEST(HotkeyTriggerTest, OlderTwoStrokeFormMigrates) {
    const HotkeyTrigger trigger = readJson<HotkeyTrigger>(R"({"keycode":1,"secondKeycode":38})");
    EXPECT_EQ(trigger.sequenceStrokes, (std::vector<HotkeyStroke>{{38, 0}}));
    EXPECT_EQ(trigger.secondKeycode, 38);
    EXPECT_FALSE(trigger.secondModifiers);
    EXPECT_TRUE(trigger.isSequence());
    EXPECT_EQ(coding::encode(trigger),
              Json::parse(R"({"keycode":1,"modifiers":0,"secondKeycode":38,"secondModifiers":0,
                              "releaseOnly":false,"repeatEnabled":false})"));
}

TEST(HotkeyTriggerTest, OneStrokeSequenceIsWrittenInTheOlderForm) {
    HotkeyTrigger trigger{.keycode = 1, .modifiers = ModifierFlag::command};
    trigger.sequenceStrokes = {{2, ModifierFlag::shift}};
    trigger.secondKeycode = 9;  // superseded by the sequence, not written
    const Json written = coding::encode(trigger);
    EXPECT_EQ(written["secondKeycode"], 2);
    EXPECT_EQ(written["secondModifiers"], ModifierFlag::shift);
    EXPECT_FALSE(written.contains("sequenceStrokes"));
    EXPECT_EQ(coding::decodeValue<HotkeyTrigger>(written).allStrokes(),
              (std::vector<HotkeyStroke>{{1, ModifierFlag::command}, {2, ModifierFlag::shift}}));
}

TEST(HotkeyTriggerTest, LongerSequencesAndOptionsRoundTrip) {
    const std::string text =
        R"({"holdDuration":0.3,"keycode":1,"modifiers":1048576,"releaseOnly":true,
        "repeatDelay":0.1,"repeatEnabled":true,"sequenceStrokes":[{"keycode":2,"modifiers":0},
        {"keycode":3,"modifiers":131072}],"sequenceTimeout":0.75})";
    EXPECT_EQ(rewritten<HotkeyTrigger>(text), Json::parse(text));
    EXPECT_EQ(rewritten<HotkeyTrigger>(text).dump().find("0.30000001"), std::string::npos);
    EXPECT_EQ(readJson<HotkeyTrigger>(text).allStrokes().size(), 3u);
}

TEST(HotkeyTriggerTest, StrokeViews) {
    HotkeyTrigger trigger{.keycode = 1, .secondKeycode = 7};
    trigger.sequenceStrokes = {{2, 0}};
    EXPECT_EQ(trigger.allStrokes(), (std::vector<HotkeyStroke>{{1, 0}, {2, 0}}));
    EXPECT_TRUE(trigger.isConfigured());
    trigger.sequenceStrokes = {{0, 0}};
    EXPECT_FALSE(trigger.isConfigured());
    EXPECT_FALSE((HotkeyTrigger{.keycode = 0}).isConfigured());

    const HotkeyStroke command{40, ModifierFlag::command};
    EXPECT_TRUE(command.modifiersMatch(ModifierFlag::command | ModifierFlag::capsLock));
    EXPECT_FALSE(command.modifiersMatch(ModifierFlag::command | ModifierFlag::shift));
    EXPECT_TRUE(command.matches(40, ModifierFlag::command | ModifierFlag::function));
    EXPECT_FALSE(command.matches(40 + 256, ModifierFlag::command));
}

}  // namespace
}  // namespace qivra
