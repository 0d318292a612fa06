#include <gtest/gtest.h>

#include "app/guide/ExplainViaQivraController.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/app/guide/ScriptedGuideObservation.h"

namespace qivra::app {
namespace {

using platform::KeyEvent;
constexpr std::uint64_t shift = 0x20000, super = 0x40000, alt = 0x80000, ctrl = 0x100000;
constexpr std::int64_t keyE = 14, keyW = 13;

// The controller over a simulated tap, with the local answer and the coach's
// reply a test sets, and what it speaks and asks recorded.
struct ExplainRig {
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::SimEventTap tap{loop};
    HotkeyRecordingState recording;
    testing::ScriptedGuideObservation observation{loop};
    CoachAgentTraceRecorder trace;
    std::optional<std::string> localAnswer;
    std::optional<std::string> coachReply;
    std::vector<std::string> said;
    int coachQuestions = 0;
    ExplainViaQivraController controller{
        {loop,
         loop,
         defaults,
         tap,
         recording,
         observation,
         {[this](const std::string& text) { said.push_back(text); }, [] {}},
         trace,
         [this](const std::string& request) -> std::optional<tovira::CoachLocalActionResult> {
             EXPECT_EQ(request, "Help me with this");
             if (!localAnswer) return std::nullopt;
             tovira::CoachLocalActionResult result;
             result.message = *localAnswer;
             return result;
         },
         [this](const std::string& question, auto reply) {
             EXPECT_EQ(question, "Help me with this");
             ++coachQuestions;
             loop.post([this, reply] { reply(coachReply); });
         }}};

    void press(std::uint64_t flags, std::int64_t key = keyE) {
        const auto delivery = tap.inject({KeyEvent::Type::keyDown, key, flags});
        EXPECT_FALSE(delivery.swallowed) << "the key reaches the focused window";
        tap.inject({KeyEvent::Type::keyUp, key, flags});
        loop.runUntilIdle();
    }
};

TEST(ExplainViaQivraControllerTest, OnlySuperAltEExplainsOncePerPress) {
    struct Case {
        const char* name;
        std::uint64_t flags;
        std::int64_t key;
        bool recording;
        int explanations;
    };
    const Case cases[] = {
        {"Super+Alt+E", super | alt, keyE, false, 1},
        {"Super+Alt+Shift+E", super | alt | shift, keyE, false, 1},
        {"Alt+E", alt, keyE, false, 0},
        {"Super+E", super, keyE, false, 0},
        {"Ctrl+Alt+E", ctrl | alt, keyE, false, 0},
        {"Super+Alt+W", super | alt, keyW, false, 0},
        {"Super+Alt+E while recording", super | alt, keyE, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExplainRig rig;
        rig.localAnswer = "This is Save.";
        rig.controller.applyStoredSwitch();
        if (c.recording) rig.recording.begin();
        rig.press(c.flags, c.key);
        EXPECT_EQ(static_cast<int>(rig.said.size()), c.explanations);
        EXPECT_EQ(rig.observation.refreshes, c.explanations);
        EXPECT_TRUE(rig.tap.interceptedKeys().empty()) << "the listener claims no key";
    }
}

TEST(ExplainViaQivraControllerTest, AutoRepeatOfAHeldKeyIsNoNewPress) {
    ExplainRig rig;
    rig.localAnswer = "This is Save.";
    rig.controller.applyStoredSwitch();
    rig.tap.inject({KeyEvent::Type::keyDown, keyE, super | alt});
    KeyEvent repeat{KeyEvent::Type::keyDown, keyE, super | alt};
    repeat.isAutoRepeat = true;
    rig.tap.inject(repeat);
    rig.tap.inject(repeat);
    rig.loop.runUntilIdle();
    EXPECT_EQ(rig.said.size(), 1u);
}

TEST(ExplainViaQivraControllerTest, LocalAnswerIsSpokenAndTraced) {
    ExplainRig rig;
    rig.localAnswer = "Save writes the document.";
    rig.observation.current = testing::elementNamed("Save", "Text <Editor>");
    rig.controller.explainElementUnderPointer();
    EXPECT_TRUE(rig.said.empty()) << "decides once the refreshed poll is in";
    rig.loop.runUntilIdle();
    EXPECT_EQ(rig.observation.starts, 1);
    EXPECT_EQ(rig.said, std::vector<std::string>{"Save writes the document."});
    const auto steps = rig.trace.snapshot();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, CoachAgentTraceStep::Kind::explain);
    EXPECT_EQ(steps[0].summary, "Save writes the document.");
    EXPECT_EQ(steps[0].toolName, std::nullopt);
    EXPECT_EQ(steps[0].appName, "Text <Editor>");
    EXPECT_EQ(rig.coachQuestions, 0);
}

TEST(ExplainViaQivraControllerTest, CoachReplyIsTrimmedAndBlankIsDropped) {
    struct Case {
        std::optional<std::string> reply;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {" Click Save \n", {"Click Save"}}, {"  ", {}}, {"\n\t", {}}, {std::nullopt, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.value_or("(none)"));
        ExplainRig rig;
        rig.coachReply = c.reply;
        rig.controller.explainElementUnderPointer();
        rig.loop.runUntilIdle();
        EXPECT_EQ(rig.coachQuestions, 1);
        EXPECT_EQ(rig.said, c.said);
        EXPECT_FALSE(rig.trace.hasSteps());
    }
}

TEST(ExplainViaQivraControllerTest, WithoutAccessibilityNarratesAndAsks) {
    ExplainRig rig;
    rig.observation.accessibility = false;
    rig.localAnswer = "never used";
    rig.controller.explainElementUnderPointer();
    rig.loop.runUntilIdle();
    ASSERT_EQ(rig.said.size(), 1u);
    EXPECT_NE(rig.said[0].find("still needs Accessibility"), std::string::npos);
    EXPECT_EQ(rig.observation.accessibilityRequests, 1);
    EXPECT_EQ(rig.coachQuestions, 0);
    EXPECT_FALSE(rig.trace.hasSteps());
}

TEST(ExplainViaQivraControllerTest, StoredSwitchDecidesTheListener) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> stored;
        bool listening;
        nlohmann::json storedAfter;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true, true},
        {"off", false, false, false},
        {"on", true, true, true},
        {"a text", "no", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExplainRig rig;
        if (c.stored) rig.defaults.setValue(AppPreferenceKeys::explainHotkeyEnabled, *c.stored);
        rig.controller.applyStoredSwitch();
        EXPECT_EQ(rig.controller.isListening(), c.listening);
        EXPECT_EQ(rig.tap.isTapEnabled(), c.listening);
        EXPECT_EQ(rig.defaults.value(AppPreferenceKeys::explainHotkeyEnabled), c.storedAfter);
        // Applying again never leaves two listeners.
        rig.controller.applyStoredSwitch();
        EXPECT_EQ(rig.tap.tapsCreated(), c.listening ? 2 : 0);
        rig.localAnswer = "x";
        rig.press(super | alt);
        EXPECT_EQ(rig.said.size(), c.listening ? 1u : 0u);
    }
}

}  // namespace
}  // namespace qivra::app
