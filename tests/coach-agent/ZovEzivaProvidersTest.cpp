#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "coach-agent/GlobalUICoachContextProvider.h"
#include "coach-agent/ProductIdentity.h"
#include "coach-agent/ResidentCoachContextProvider.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/coach-agent/CoachAgentRig.h"
#include "tests/coach-agent/ZovEzivaObservations.h"

namespace qivra {
namespace {

using tovira::CoachCard;
using Style = CoachCard::Style;

// The Zov Eziva provider over the rig's tools, with what the test sets.
class GlobalProviderTest : public ::testing::Test {
protected:
    // The provider's answer to `request`; a click's, which comes later, once
    // its worker is done.
    std::optional<tovira::CoachLocalActionResult> ask(const std::string& request) {
        auto answer = provider.handleLocalActionRequest(request);
        if (!answer || !answer->later) return answer;
        std::optional<tovira::CoachLocalActionResult> delivered;
        answer->later(
            [&](tovira::CoachLocalActionResult result) { delivered = std::move(result); });
        loop.runUntilIdle();
        return delivered;
    }

    testing::CoachAgentRig rig;
    platform::VirtualTimeLoop loop;
    GlobalUICoachContextProvider provider{
        {[this] { return observation; }, [this] { return accessibility; },
         [this] { return screenRecording; }, [this] { return status; }},
        *rig.client,
        loop,
        loop};
    std::optional<GlobalUIObservation> observation = testing::saveButtonIn("TextEdit");
    bool accessibility = true;
    bool screenRecording = false;
    MacGuidePermissionStatus status{true, false, false, true, true, true};
};

TEST_F(GlobalProviderTest, TheSummaryDescribesTheObservedElement) {
    EXPECT_EQ(provider.configurationSummary(),
              "Product: Tovira Zov Eziva\nMode: cross-app pointer-aware help\n"
              "Accessibility permission: granted\nScreen recording permission: missing\n"
              "Observation source: pointer\nPointed app: TextEdit\nPointed element: Save\n"
              "Role: Button\nWindow: Main\nPath: Main > Toolbar > Save\n"
              "Pointer location: x=812 y=40");
    observation->windowTitle.reset();
    observation->pointerLocation = {-3.7, 0.99};
    observation->source = GlobalUIObservation::Source::focusedElement;
    const auto summary = provider.configurationSummary();
    EXPECT_NE(summary.find("Observation source: keyboard focus\n"), std::string::npos);
    EXPECT_NE(summary.find("\nWindow: unknown\n"), std::string::npos);
    EXPECT_TRUE(summary.ends_with("Pointer location: x=-3 y=0"));
    EXPECT_EQ(provider.recentActivity(1), provider.recentActivity(50));
    EXPECT_EQ(provider.recentActivity(3),
              "Latest observed app: TextEdit\nLatest observed control: Save\n"
              "Latest observed path: Main > Toolbar > Save");

    observation.reset();
    accessibility = false;
    EXPECT_TRUE(provider.configurationSummary().ends_with(
        "Accessibility permission: missing\nScreen recording permission: missing\n"
        "Observed UI element: none"));
    EXPECT_EQ(provider.recentActivity(3), "No live cross-app UI observation is available.");
    EXPECT_EQ(provider.shortcutInfo("Anything"),
              "Zov Eziva does not manage shortcuts directly. It observes UI context across apps.");
}

TEST_F(GlobalProviderTest, ExplainingThePointedControl) {
    const auto answer = ask("Can you help me?");
    ASSERT_TRUE(answer && answer->card);
    EXPECT_EQ(answer->message, "Pointer is over Save in TextEdit. It looks like a button.");
    EXPECT_EQ(answer->card->title, "Save");
    EXPECT_EQ(answer->card->subtitle, "TextEdit · Pointer");
    ASSERT_EQ(answer->card->sections.size(), 3u);
    EXPECT_EQ(answer->card->sections[0].items, observation->detailLines());
    EXPECT_EQ(answer->card->sections[1].items, std::vector<std::string>{"Main > Toolbar > Save"});
    EXPECT_EQ(answer->lesson, std::nullopt);

    observation.reset();
    EXPECT_EQ(ask("What is this?")->card->title, "Point At Something First");
    accessibility = false;
    EXPECT_EQ(ask("what. is this")->card->title, "Accessibility Permission Needed");
    EXPECT_EQ(ask("Explain this setting"), std::nullopt);
}

TEST_F(GlobalProviderTest, PermissionAndSetUpAnswers) {
    // Asked for, the Accessibility card comes even when it is granted.
    EXPECT_EQ(ask("How do I grant Accessibility permission?")->card->style, Style::warning);
    const auto screen = ask("Do I need screen recording too?");
    EXPECT_EQ(screen->card->style, Style::info);
    screenRecording = true;
    EXPECT_EQ(ask("see my screen")->card->style, Style::success);

    const auto verbal = ask("Set up verbal Zov Eziva");
    EXPECT_EQ(verbal->message, status.verbalSetupNarration());
    EXPECT_EQ(verbal->card->style, Style::success);
    EXPECT_EQ(verbal->card->sections[0].items, status.verbalSetupSteps());
    status.accessibilityGranted = false;
    EXPECT_EQ(ask("hover and hear")->card->style, Style::warning);

    const auto speech = ask("Help me set up speech input");
    EXPECT_EQ(speech->message, status.speechInputSetupNarration());
    EXPECT_EQ(speech->card->style, Style::info);
    status.microphoneGranted = status.speechRecognitionGranted = true;
    EXPECT_EQ(ask("push to talk")->card->style, Style::success);
}

TEST_F(GlobalProviderTest, ClickingThePointedControl) {
    observation = testing::saveButtonIn();  // Alpha's Save on the simulated desktop
    const auto clicked = ask("Click this!");
    EXPECT_EQ(clicked->card->title, "Clicked Pointed Control");
    EXPECT_EQ(clicked->message.rfind("Performed AXPress.", 0), 0u);
    EXPECT_EQ(rig.desktop.accessibility->presses("save"), 1);

    observation.reset();
    const auto nothing = ask("press this button");
    EXPECT_EQ(nothing->message, "Point at a control first, then ask to click it.");
    EXPECT_EQ(nothing->card->title, "Could Not Click");
    EXPECT_EQ(nothing->card->subtitle, nothing->message);
    EXPECT_TRUE(nothing->card->suggestions.empty());
    accessibility = false;
    EXPECT_EQ(ask("tap this")->card->title, "Accessibility Permission Needed");
    EXPECT_EQ(rig.trace.stepCount(), 1u);
}

// A hung application holds the synchronous click for its calls' time-outs
// only: the user gets the failure card, nothing is pressed or traced, and
// the next click works once the application answers again.
TEST_F(GlobalProviderTest, AClickInAHungApplicationEndsWithinItsTimeOuts) {
    using Hang = std::atomic<bool> testing::HangingAccessibility::*;
    struct Case {
        std::string name;
        Hang hang;
        std::string failure;
        int maxTimeOuts;
    };
    const std::vector<Case> cases{
        {"hung throughout", &testing::HangingAccessibility::hung,
         "Tool failed [ELEMENT_NOT_FOUND]: Error [ELEMENT_NOT_FOUND]: No element matching "
         "title~Save in 'Alpha'",
         5},
        {"hung once its tree was read", &testing::HangingAccessibility::actionsHung,
         "Tool failed [ACTION_UNSUPPORTED]: Error [ACTION_UNSUPPORTED]: Element does not support "
         "'AXPress'. Supported "
         "actions: (none). Fall back to coordinate click at the element's position.",
         1},
    };
    observation = testing::saveButtonIn();  // Alpha's Save on the simulated desktop
    for (const auto& c : cases) {
        rig.waits.sleeps.clear();
        rig.accessibility.*c.hang = true;
        const auto failed = ask("click this");
        rig.accessibility.*c.hang = false;
        ASSERT_TRUE(failed && failed->card) << c.name;
        EXPECT_EQ(failed->card->title, "Could Not Click") << c.name;
        EXPECT_EQ(failed->message, c.failure) << c.name;
        EXPECT_EQ(failed->card->subtitle, c.failure) << c.name;
        platform::Duration waited{};
        for (const auto wait : rig.waits.sleeps)
            waited += wait;
        EXPECT_GE(waited, testing::HangingAccessibility::callTimeout) << c.name;
        EXPECT_LE(waited, c.maxTimeOuts * testing::HangingAccessibility::callTimeout) << c.name;
        EXPECT_EQ(rig.desktop.accessibility->presses("save"), 0) << c.name;
        EXPECT_FALSE(rig.trace.hasSteps()) << c.name;
    }
    EXPECT_EQ(ask("click this")->card->title, "Clicked Pointed Control");
    EXPECT_EQ(rig.desktop.accessibility->presses("save"), 1);
}

// The click waits on a worker for an application that does not answer:
// the main thread goes on meanwhile (a timer of its fires), and the answer
// reaches it once the tool is done.
TEST(GlobalProviderClick, AClickWaitingForItsApplicationHoldsOnlyAWorker) {
    std::mutex mutex;
    std::condition_variable changed;
    bool called = false, answering = false;
    CoachAgentTraceRecorder trace;
    testing::FixedClock clock;
    CoachMCPClient client(
        [&](const std::string&, const mcp::ToolArguments&, const std::set<std::string>&) {
            std::unique_lock lock(mutex);
            called = true;
            changed.notify_all();
            changed.wait(lock, [&] { return answering; });
            return mcp::MCPToolCallResult(mcp::toolTextResult("Performed AXPress. Save"));
        },
        trace, clock);
    platform::VirtualTimeLoop main;
    platform::ThreadWorkers workers;
    GlobalUICoachContextProvider provider(
        {[] { return testing::saveButtonIn(); }, [] { return true; }, [] { return true; },
         [] { return MacGuidePermissionStatus{}; }},
        client, workers, main);
    const auto answer = provider.handleLocalActionRequest("click this");
    ASSERT_TRUE(answer && answer->later);
    std::optional<tovira::CoachLocalActionResult> delivered;
    answer->later([&](tovira::CoachLocalActionResult result) { delivered = std::move(result); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return called; });
    }
    bool ticked = false;
    main.postAfter(platform::seconds(0.1), [&] { ticked = true; });
    main.advanceBy(platform::seconds(0.1));
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(delivered);
    {
        std::lock_guard lock(mutex);
        answering = true;
        changed.notify_all();
    }
    // The answer is posted from the worker in real time.
    for (int i = 0; i < 5000 && !delivered; ++i) {
        main.runUntilIdle();
        if (!delivered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(delivered && delivered->card);
    EXPECT_EQ(delivered->card->title, "Clicked Pointed Control");
}

TEST_F(GlobalProviderTest, TheTraceBecomesAShortcutDraft) {
    const auto empty = ask("copy agent trace");
    EXPECT_EQ(empty->card->title, "Nothing To Save Yet");
    rig.trace.record({rig.clock.now(), CoachAgentTraceStep::Kind::explain, "Explained Save",
                      std::nullopt, "TextEdit"});
    const auto one = ask("Save Zov Eziva session as shortcut draft");
    EXPECT_EQ(one->message,
              "Zov Eziva session draft (1 steps). Use Copy Zov Eziva Session in Preferences → AI "
              "Coach or paste into Teach.");
    EXPECT_EQ(one->card->sections.at(0).items,
              std::vector<std::string>{rig.trace.shortcutDraftSummary()});
}

}  // namespace
}  // namespace qivra
