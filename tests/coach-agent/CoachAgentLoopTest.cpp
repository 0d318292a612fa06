#include "coach-agent/CoachAgentLoop.h"

#include <gtest/gtest.h>

#include "coach-agent/CoachAgentActuation.h"
#include "coach-agent/ProductIdentity.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/coach-agent/CoachAgentRig.h"
#include "tests/coach-agent/ZovEzivaObservations.h"

namespace qivra {
namespace {

using Bundle = CoachAgentLoop::ObservationBundle;
using nlohmann::json;

template <class Call>
std::string failureOf(Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

std::string sectionTitles(const tovira::CoachCard& card) {
    std::string titles;
    for (const auto& section : card.sections)
        titles += (titles.empty() ? "" : " | ") + section.title;
    return titles;
}

// A desktop whose front application is called Safari.
testing::CoachAgentRig::Options safariDesktop() {
    testing::CoachAgentRig::Options options;
    options.desktop["apps"][0]["name"] = "Safari";
    return options;
}

class CoachAgentLoopTest : public ::testing::Test {
protected:
    explicit CoachAgentLoopTest(testing::CoachAgentRig::Options options = safariDesktop())
        : rig(std::move(options)) {
        settings.setEnabled(true);
    }

    testing::CoachAgentRig rig;
    platform::InMemoryUserDefaults defaults;
    CoachAgentSettings settings{defaults};
    CoachAgentLoop loop{*rig.client, settings, productBundleIdentifiers("qivra-pro")};
};

TEST_F(CoachAgentLoopTest, WithTheSwitchOffNoToolIsCalled) {
    settings.setEnabled(false);
    EXPECT_EQ(failureOf([&] { loop.peek(testing::saveButtonIn("Safari")); }),
              "Zov Eziva Agent cannot call 'peek (agent mode off)'.");
    EXPECT_FALSE(rig.trace.hasSteps());
}

TEST_F(CoachAgentLoopTest, APointedApplicationIsReadByName) {
    const auto bundle = loop.peek(testing::saveButtonIn("Safari"));
    EXPECT_EQ(bundle.targetAppName, "Safari");
    EXPECT_EQ(bundle.pointedElementSummary,
              "Source: pointer\nApp: Safari\nElement: Save\nRole: Button\nWindow: Main\n"
              "Path: Main > Toolbar > Save");
    EXPECT_NE(bundle.screenTreeSummary.find("\"AXToolbar\""), std::string::npos);
    ASSERT_TRUE(bundle.blockerSummary);
    EXPECT_NE(bundle.blockerSummary->find("Confirm"), std::string::npos);
    EXPECT_EQ(rig.trace.teachHandoffText(),
              "[14:05:09] peek (list_apps): Peeked with list_apps\n"
              "[14:05:09] peek (read_screen) in Safari: Peeked with read_screen\n"
              "[14:05:09] peek (get_frontmost_blocker): Peeked with get_frontmost_blocker");

    const auto section = CoachAgentLoop::observationPromptSection(bundle);
    EXPECT_EQ(section.rfind("## Live desktop observation (read-only)\nPointer target app: Safari\n"
                            "### Pointed UI element\nSource: pointer\n",
                            0),
              0u);
    EXPECT_NE(section.find("\n### UI tree (depth 2) for Safari\n" + bundle.screenTreeSummary +
                           "\n### Frontmost blocker\n" + *bundle.blockerSummary),
              std::string::npos);
    const auto card = CoachAgentLoop::observationCard(bundle);
    EXPECT_EQ(card.title, "Zov Eziva looked at your screen");
    EXPECT_EQ(card.subtitle, "Pointer-first · list_apps · read_screen · get_frontmost_blocker");
    EXPECT_EQ(sectionTitles(card),
              "Pointed control | Running apps | UI tree (Safari) | Frontmost blocker");
    EXPECT_TRUE(card.suggestions.empty());
}

// The product's own windows are never read: the front application is.
TEST_F(CoachAgentLoopTest, TheProductsOwnWindowGivesTheFrontApplication) {
    for (const auto& own :
         {testing::productControl(), testing::saveButtonIn("my QIVRA tool", std::nullopt),
          testing::saveButtonIn("Console", "COM.HALVANE.QIVRAPRO.DEV")}) {
        rig.trace.clear();
        const auto bundle = loop.peek(own);
        EXPECT_EQ(bundle.targetAppName, std::nullopt) << own.appName;
        EXPECT_EQ(rig.trace.snapshot().at(1).appName, std::nullopt);  // read_screen of the front
        EXPECT_NE(CoachAgentLoop::observationPromptSection(bundle).find(
                      "### UI tree (depth 2) (front app)\n"),
                  std::string::npos);
        const auto card = CoachAgentLoop::observationCard(bundle);
        EXPECT_EQ(card.subtitle, "Read-only: list_apps · read_screen · get_frontmost_blocker");
        EXPECT_EQ(card.sections.at(2).title, "Front UI tree");
    }
    const auto front = loop.peekAtFrontApp();
    EXPECT_EQ(front.pointedElementSummary, std::nullopt);
    EXPECT_EQ(sectionTitles(CoachAgentLoop::observationCard(front)),
              "Running apps | Front UI tree | Frontmost blocker");
}

TEST_F(CoachAgentLoopTest, AnUnreadableApplicationFailsThePeek) {
    EXPECT_EQ(failureOf([&] {
                  loop.peek(testing::saveButtonIn("Zeta"));
              }).rfind("Tool failed [TOOL_FAILED]: ", 0),
              0u);
    const auto card = CoachAgentLoop::observationFailureCard("Tool failed: gone");
    EXPECT_EQ(card.style, tovira::CoachCard::Style::warning);
    EXPECT_EQ(card.title, "Could not look at screen");
    EXPECT_EQ(card.subtitle, "Tool failed: gone");
    ASSERT_EQ(card.sections.size(), 1u);
    EXPECT_EQ(card.sections[0].items.size(), 3u);
}

TEST_F(CoachAgentLoopTest, AFailingBlockerDropsBothBlockerParts) {
    rig.writePolicy(R"({"globalLevel":"standard","tools":{"get_frontmost_blocker":"deny"}})");
    const auto bundle = loop.peek(testing::saveButtonIn("Safari"));
    EXPECT_EQ(bundle.blockerSummary, std::nullopt);
    EXPECT_EQ(CoachAgentLoop::observationPromptSection(bundle).find("Frontmost blocker"),
              std::string::npos);
    EXPECT_EQ(sectionTitles(CoachAgentLoop::observationCard(bundle)),
              "Pointed control | Running apps | UI tree (Safari)");
    EXPECT_EQ(rig.trace.stepCount(), 2u);
}

TEST(CoachAgentLoopCardTest, CardItemsAreCutAtTheirLimitsAndThePromptKeepsThemWhole) {
    // "é" as e and a combining accent: one character of three bytes.
    const auto text = [](std::size_t characters) {
        std::string made;
        for (std::size_t i = 0; i < characters; ++i)
            made += "e\u0301";
        return made;
    };
    struct Case {
        std::size_t summary, apps, tree, blocker;
    };
    for (const auto& [summary, apps, tree, blocker] :
         {Case{420, 420, 520, 240}, Case{421, 421, 521, 241}, Case{5000, 1, 0, 0}}) {
        const Bundle bundle{"Safari", text(summary), text(apps), text(tree), text(blocker)};
        const auto card = CoachAgentLoop::observationCard(bundle);
        const auto cut = [&](std::size_t length, std::size_t limit) {
            return length > limit ? text(limit) + "…" : text(length);
        };
        ASSERT_EQ(card.sections.size(), 4u);
        EXPECT_EQ(card.sections[0].items, std::vector{cut(summary, 420)});
        EXPECT_EQ(card.sections[1].items, std::vector{cut(apps, 420)});
        EXPECT_EQ(card.sections[2].items, std::vector{cut(tree, 520)});
        EXPECT_EQ(card.sections[3].items, std::vector{cut(blocker, 240)});
        const auto section = CoachAgentLoop::observationPromptSection(bundle);
        EXPECT_NE(section.find("### Running apps\n" + text(apps) + "\n"), std::string::npos);
    }
}

TEST(CoachAgentLoopCardTest, AFocusObservationWithoutContextGivesFourLines) {
    auto focused = testing::saveButtonIn();
    focused.source = GlobalUIObservation::Source::focusedElement;
    focused.windowTitle.reset();
    focused.path.clear();
    EXPECT_EQ(CoachAgentLoop::pointedElementSummary(focused),
              "Source: keyboard focus\nApp: Alpha\nElement: Save\nRole: Button");
    focused.help = "Saves the document";
    EXPECT_EQ(CoachAgentLoop::pointedElementSummary(focused),
              "Source: keyboard focus\nApp: Alpha\nElement: Save\nRole: Button\n"
              "Help: Saves the document");
    EXPECT_EQ(CoachAgentLoop::pointedElementSummary(std::nullopt), std::nullopt);
}

// The coach's enrichment: the observation is taken on the main thread, the
// three tool calls run on a worker, the answer comes back on the main thread.
TEST(CoachAgentEnrichmentTest, ThePeekRunsOnAWorker) {
    testing::CoachAgentRig rig;
    platform::VirtualTimeLoop main;
    std::vector<bool> onMain;
    CoachMCPClient client(
        [&](const std::string& tool, const mcp::ToolArguments& arguments,
            const std::set<std::string>& allowed) {
            onMain.push_back(main.isMainThread());
            return rig.host->executor().callTool(tool, arguments, allowed);
        },
        rig.trace, rig.clock);
    platform::InMemoryUserDefaults defaults;
    CoachAgentSettings settings(defaults);
    const CoachAgentLoop loop(client, settings, productBundleIdentifiers("qivra-pro"));
    int observed = 0;
    const auto enrich = loop.replyEnrichment(
        [&] {
            EXPECT_TRUE(main.isMainThread());
            ++observed;
            return std::optional(testing::saveButtonIn());
        },
        main, main);

    std::vector<std::optional<tovira::CoachReplyEnrichment>> replies;
    const auto reply = [&](std::optional<tovira::CoachReplyEnrichment> enrichment) {
        EXPECT_TRUE(main.isMainThread());
        replies.push_back(std::move(enrichment));
    };
    enrich(reply);  // switched off: nothing, at once, nothing observed
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], std::nullopt);
    EXPECT_EQ(observed, 0);

    settings.setEnabled(true);
    enrich(reply);
    EXPECT_EQ(replies.size(), 1u);  // later, from the worker
    main.runUntilIdle();
    ASSERT_EQ(replies.size(), 2u);
    ASSERT_TRUE(replies[1]);
    EXPECT_EQ(replies[1]->systemPromptSection.rfind("## Live desktop observation (read-only)\n"
                                                    "Pointer target app: Alpha\n",
                                                    0),
              0u);
    EXPECT_EQ(replies[1]->observationCard->title, "Zov Eziva looked at your screen");
    EXPECT_EQ(onMain, (std::vector<bool>{false, false, false}));

    // A failed peek tells the model why and gives the failure card.
    const auto failing = loop.replyEnrichment(
        [] { return std::optional(testing::saveButtonIn("Zeta")); }, main, main);
    failing(reply);
    main.runUntilIdle();
    ASSERT_EQ(replies.size(), 3u);
    ASSERT_TRUE(replies[2]->observationCard && replies[2]->observationCard->subtitle);
    EXPECT_FALSE(replies[2]->observationCard->subtitle->empty());
    EXPECT_EQ(replies[2]->systemPromptSection,
              "Zov Eziva Agent observation failed: " + *replies[2]->observationCard->subtitle);
    EXPECT_EQ(replies[2]->observationCard->title, "Could not look at screen");
}

TEST(CoachAgentActuationTest, TheClickNamesTheElementByTitleElseByRoleAndIdentifier) {
    auto titled = testing::saveButtonIn("TextEdit");
    auto identified = titled;
    identified.title.reset();
    identified.identifier = "saveButton";
    auto bare = identified;
    bare.identifier.reset();
    bare.elementDescription = "Save the file";
    EXPECT_EQ(CoachAgentActuation::clickArguments(titled),
              (json{{"app_name", "TextEdit"}, {"title", "Save"}}));
    EXPECT_EQ(CoachAgentActuation::clickArguments(identified),
              (json{{"app_name", "TextEdit"}, {"role", "AXButton"}, {"title", "saveButton"}}));
    EXPECT_EQ(CoachAgentActuation::clickArguments(bare),
              (json{{"app_name", "TextEdit"}, {"role", "AXButton"}}));
}

TEST(CoachAgentActuationTest, AClickPressesTheControlAndIsTraced) {
    testing::CoachAgentRig rig;
    EXPECT_EQ(
        failureOf([&] { CoachAgentActuation::clickPointedElement(*rig.client, std::nullopt); }),
        "Point at a control first, then ask to click it.");
    EXPECT_FALSE(rig.trace.hasSteps());

    const auto text =
        CoachAgentActuation::clickPointedElement(*rig.client, testing::saveButtonIn());
    EXPECT_EQ(text.rfind("Performed AXPress.", 0), 0u);
    EXPECT_EQ(rig.desktop.accessibility->presses("save"), 1);
    EXPECT_EQ(rig.trace.teachHandoffText(),
              "[14:05:09] actuation (click_element) in Alpha: Clicked Save");

    auto missing = testing::saveButtonIn();
    missing.title = "Nope";
    EXPECT_EQ(failureOf([&] { CoachAgentActuation::clickPointedElement(*rig.client, missing); }),
              "Tool failed [ELEMENT_NOT_FOUND]: Error [ELEMENT_NOT_FOUND]: No element matching "
              "title~Nope in 'Alpha'");
    EXPECT_EQ(rig.trace.stepCount(), 1u);
}

}  // namespace
}  // namespace qivra
