#include <gtest/gtest.h>

#include <functional>

#include "tests/editor/TeachRig.h"

namespace qivra::editor {
namespace {

using Type = TeachEvent::EventType;
using Button = platform::GlobalInput::Button;
using Strings = std::vector<std::string>;

// What the user does while recording runs, and the rows it leaves.
struct CaptureCase {
    const char* what;
    std::function<void(TeachRig&)> act;
    Strings rows;
};

TEST(TeachRecorderTest, TurnsInputIntoEventsInTheOrderItCame) {
    const std::vector<CaptureCase> cases{
        {"typed letters, then a click",
         [](TeachRig& rig) {
             rig.type("abc");
             rig.click(250, 110);
         },
         {"Switch to Alpha", "Type \"abc\" in Alpha", "Click on \"Search\" in Alpha"}},
        {"typing in one application, then in another",
         [](TeachRig& rig) {
             rig.type("a");
             rig.desktop.workspace->bringToFront(TeachRig::beta);
             rig.type("b");
         },
         {"Switch to Alpha", "Type \"a\" in Alpha", "Switch to Beta", "Type \"b\" in Beta"}},
        {"Return and Tab inside typing",
         [](TeachRig& rig) { rig.type("a\rb\tc\n"); },
         {"Switch to Alpha", "Type \"a\\nb\\tc\\n\" in Alpha"}},
        {"Shift is typing; Ctrl, Super and Ctrl+Shift make combinations",
         [](TeachRig& rig) {
             rig.key("A", TeachRig::shift, TeachRig::keyA, "a");
             rig.settle();
             rig.key("a", TeachRig::command);
             rig.key("a", TeachRig::control);
             rig.key("S", TeachRig::command | TeachRig::shift, TeachRig::keyS, "s");
         },
         {"Switch to Alpha", "Type \"A\" in Alpha", "Press Ctrl+a in Alpha",
          "Press Super+a in Alpha", "Press Ctrl+Shift+s in Alpha"}},
        {"a key that types nothing", [](TeachRig& rig) { rig.key(""); }, {"Switch to Alpha"}},
        {"scroll ticks at 0, 0.3, 0.6 and 0.9 s",
         [](TeachRig& rig) {
             for (int tick = 0; tick < 4; ++tick) {
                 if (tick) rig.loop.advanceBy(platform::seconds(0.3));
                 rig.scroll();
             }
         },
         {"Switch to Alpha", "Scroll in Alpha", "Scroll in Alpha"}},
        {"two password runs with a click between",
         [](TeachRig& rig) {
             rig.click(30, 110);
             rig.type("pw");
             rig.click(30, 110);
             rig.type("pw");
         },
         {"Switch to Alpha", "Click on \"AXTextField\" in Alpha", "Type \"[secure text]\" in Alpha",
          "Click on \"AXTextField\" in Alpha", "Type \"[secure text]\" in Alpha"}},
        {"typing into a password field, then into a text field",
         [](TeachRig& rig) {
             rig.type("a");
             rig.click(30, 110);
             rig.type("pw1\r");
             rig.type("pw2");
             rig.click(250, 110);
             rig.type("ok");
         },
         {"Switch to Alpha", "Type \"a\" in Alpha", "Click on \"AXTextField\" in Alpha",
          "Type \"[secure text]\" in Alpha", "Click on \"Search\" in Alpha",
          "Type \"ok\" in Alpha"}},
        {"a password typed and a text field clicked before the focus was read",
         [](TeachRig& rig) {
             rig.click(30, 110);
             for (const char* key : {"p", "w", "1"})
                 rig.key(key);
             rig.click(250, 110, Button::left, false);
             rig.type("ok");
         },
         {"Switch to Alpha", "Click on \"AXTextField\" in Alpha", "Type \"[secure text]\" in Alpha",
          "Click on \"Search\" in Alpha", "Type \"ok\" in Alpha"}},
        {"typing, the locked session's prompt (a combination too), then typing again",
         [](TeachRig& rig) {
             rig.type("ab");
             rig.lockedKey();
             rig.lockedKey(TeachRig::command);
             rig.lockedKey();
             rig.type("cd");
         },
         {"Switch to Alpha", "Type \"ab\" in Alpha", "Type \"[secure text]\" in Alpha",
          "Type \"cd\" in Alpha"}},
        {"the same application activated twice",
         [](TeachRig& rig) {
             rig.desktop.workspace->bringToFront(TeachRig::beta);
             rig.desktop.workspace->bringToFront(TeachRig::beta);
         },
         {"Switch to Alpha", "Switch to Beta"}},
        {"this product, then the application before it",
         [](TeachRig& rig) {
             rig.desktop.workspace->bringToFront(TeachRig::ownPid);
             rig.desktop.workspace->bringToFront(TeachRig::alpha);
         },
         {"Switch to Alpha", "Switch to Alpha"}},
        {"a right click over nothing known, a middle click",
         [](TeachRig& rig) {
             rig.click(1200, 700, Button::right);
             rig.click(250, 110, Button::other);
         },
         {"Switch to Alpha", "Right Click on \"unknown element\" in Alpha"}},
        {"input while a click's element and the focus are still looked up",
         [](TeachRig& rig) {
             rig.click(250, 110);
             rig.key("z");
             rig.scroll();
         },
         {"Switch to Alpha", "Click on \"Search\" in Alpha", "Type \"z\" in Alpha",
          "Scroll in Alpha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeachRig rig;
        rig.recorder.startRecording();
        c.act(rig);
        rig.settle();
        rig.recorder.stopRecording();
        EXPECT_EQ(rig.summaries(), c.rows);
        EXPECT_FALSE(*rig.recorder.isRecording);
    }
}

TEST(TeachRecorderTest, TypedTextIsTimedAtItsFirstKeyAndClicksKeepTheirElement) {
    TeachRig rig;
    rig.recorder.startRecording();
    const auto first = rig.loop.now();
    rig.type("a");
    rig.loop.advanceBy(platform::seconds(2));
    rig.type("b");
    rig.click(250, 110);
    rig.settle();
    rig.recorder.stopRecording();
    const auto& events = *rig.recorder.events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].timestamp, first);
    EXPECT_EQ(events[1].bundleIdentifier, std::nullopt);
    const auto& click = events[2];
    EXPECT_EQ(click.type, Type::click);
    EXPECT_EQ(click.bundleIdentifier, "org.example.Alpha");
    EXPECT_EQ(click.elementRole, "AXTextField");
    EXPECT_EQ(click.elementDescription, "Find in page");
    EXPECT_EQ(click.elementIdentifier, "search-box");
    EXPECT_EQ(click.windowTitle, "Main");
    EXPECT_EQ(click.point, (platform::ScreenPoint{250, 110}));
    EXPECT_EQ(click.elementPath, (Strings{"Alpha", "Main", "Search"}));
}

TEST(TeachRecorderTest, StartsWithTheApplicationInFrontUnlessItIsThisProduct) {
    struct Case {
        const char* what;
        std::int32_t front;
        Strings rows;
    };
    for (const Case& c : std::vector<Case>{
             {"another application", TeachRig::beta, {"Switch to Beta"}},
             {"this product", TeachRig::ownPid, {}},
             {"nothing", 0, {}},
         }) {
        SCOPED_TRACE(c.what);
        TeachRig rig;
        rig.desktop.workspace->bringToFront(c.front);
        rig.recorder.startRecording();
        EXPECT_TRUE(*rig.recorder.isRecording);
        EXPECT_EQ(rig.summaries(), c.rows);
        // A second start while recording changes nothing.
        rig.type("q");
        rig.recorder.startRecording();
        rig.recorder.stopRecording();
        EXPECT_EQ(rig.summaries().size(), c.rows.size() + 1);
    }
}

TEST(TeachRecorderTest, StoppingTrimsSwitchesToThisProductAndDropsLaterInput) {
    TeachRig rig;
    rig.recorder.startRecording();
    rig.type("hi");
    rig.settle();
    rig.desktop.workspace->launch({"org.example.Other", "qivra pro helper", std::nullopt, 600});
    rig.desktop.workspace->bringToFront(600);
    rig.desktop.workspace->bringToFront(TeachRig::ownPid);
    // A click whose element is not known yet when the recording stops.
    rig.click(250, 110);
    rig.recorder.stopRecording();
    rig.type("late");
    rig.desktop.workspace->bringToFront(TeachRig::beta);
    rig.settle();
    EXPECT_EQ(rig.summaries(),
              (Strings{"Switch to Alpha", "Type \"hi\" in Alpha", "Switch to qivra pro helper",
                       "Click on \"unknown element\" in QIVRA Pro"}));
}

TEST(TeachRecorderTest, ClearKeepsRecordingAndKeysTypedBefore) {
    TeachRig rig;
    rig.recorder.startRecording();
    rig.type("ab");
    rig.settle();
    rig.recorder.clear();
    EXPECT_TRUE(*rig.recorder.isRecording);
    EXPECT_TRUE(rig.recorder.events->empty());
    rig.type("c");
    rig.settle();
    rig.recorder.stopRecording();
    EXPECT_EQ(rig.summaries(), (Strings{"Type \"abc\" in Alpha"}));
}

TEST(TeachRecorderTest, WithoutAnInputSourceNothingStarts) {
    TeachRig rig;
    rig.input_.setAvailable(false);
    rig.recorder.startRecording();
    EXPECT_FALSE(*rig.recorder.isRecording);
    EXPECT_EQ(rig.recorder.inputStatus().message, "Recording needs an X11 session.");
    EXPECT_TRUE(rig.recorder.events->empty());
}

// The suggestion the loopback model proposes in these tests.
constexpr const char* threeCommands = R"({"name": "Open Mail", "actions": [
    {"pluginType": "ApplicationShortcut", "name": "Open", "data": {"actionType": 1}},
    {"pluginType": "PauseShortcut", "name": "Wait", "data": {"duration": 0.5}},
    {"pluginType": "KeyShortcut", "name": "New", "data": {"keycode": 45, "modifiers": 1048576}}]})";

// A recorder whose model proposed `reply`.
void suggest(TeachRig& rig, const std::string& reply) {
    rig.model.proposes(reply);
    rig.recorder.startRecording();
    rig.recorder.stopRecording();
    rig.recorder.analyze();
    ASSERT_TRUE(rig.loop.runUntil(
        [&] { return rig.recorder.analysisState->phase != TeachAnalysisState::Phase::analyzing; },
        platform::seconds(60)));
}

TEST(TeachRecorderTest, CreatingAddsTheCommandsAndOneActiveShortcutWithFreshIdentifiers) {
    TeachRig rig;
    suggest(rig, threeCommands);
    ASSERT_TRUE(*rig.recorder.suggestion);
    DataStore store;
    store.nextActionID = 10;
    store.nextShortcutID = 4;
    EXPECT_EQ(rig.recorder.createShortcut(store), "Open Mail");
    EXPECT_EQ(store.nextActionID, 13u);
    EXPECT_EQ(store.nextShortcutID, 5u);
    ASSERT_EQ(store.actions.size(), 3u);
    EXPECT_EQ(store.actions[0].id.rawValue, 10u);
    EXPECT_EQ(store.actions[2].id.rawValue, 12u);
    EXPECT_EQ(store.actions[2].pluginClass, "KeyShortcut");
    EXPECT_EQ(store.actions[2].data.at("modifiers").intValue(), 1048576);
    ASSERT_EQ(store.shortcuts.size(), 1u);
    const Shortcut& made = store.shortcuts[0];
    EXPECT_EQ(made.id.rawValue, 4u);
    EXPECT_TRUE(made.isActive);
    EXPECT_TRUE(made.launchers.empty());
    EXPECT_TRUE(made.contexts.empty());
    EXPECT_EQ(made.repeatCount, 1);
    EXPECT_EQ(made.repeatPause, 0.f);
    ASSERT_EQ(made.actions.size(), 3u);
    EXPECT_EQ(made.actions[1], (ActionReference{.actionID = EntityID{11}, .isActive = true}));

    // Again: a second shortcut of the same name with commands of its own.
    EXPECT_EQ(rig.recorder.createShortcut(store), "Open Mail");
    ASSERT_EQ(store.shortcuts.size(), 2u);
    EXPECT_EQ(store.shortcuts[1].actions[0].actionID.rawValue, 13u);
    EXPECT_EQ(rig.recorder.analysisState->phase, TeachAnalysisState::Phase::complete);
}

TEST(TeachRecorderTest, CreatingLeavesTheStoreAsItWasWhenACounterIsFull) {
    TeachRig rig;
    suggest(rig, threeCommands);
    for (const bool actionsFull : {true, false}) {
        SCOPED_TRACE(actionsFull ? "command counter" : "shortcut counter");
        DataStore store;
        (actionsFull ? store.nextActionID : store.nextShortcutID) = 4294967295u;
        store.actions.push_back(Action{.id = EntityID{4294967295u}});
        store.shortcuts.push_back(Shortcut{.id = EntityID{4294967295u}});
        const DataStore before = store;
        EXPECT_THROW(rig.recorder.createShortcut(store), IdentifierExhausted);
        EXPECT_EQ(store.encodeDocument(), before.encodeDocument());
    }
}

TEST(TeachRecorderTest, CreatingWithoutASuggestionAddsNothing) {
    TeachRig rig;
    DataStore store;
    EXPECT_EQ(rig.recorder.createShortcut(store), std::nullopt);
    EXPECT_EQ(store.nextActionID, 1u);
    EXPECT_TRUE(store.shortcuts.empty());
}

}  // namespace
}  // namespace qivra::editor
