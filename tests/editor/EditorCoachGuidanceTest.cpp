#include <gtest/gtest.h>

#include "coach/core/AICoach.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "editor/shell/EditorNotifications.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/net/HttpClient.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/coach-views/CanvasTexts.h"
#include "tests/support/FailingHttp.h"

namespace qivra::editor {
namespace {

using D = CoachRadarDestination;
using Type = CanvasElement::Type;

class EditorCoachGuidanceTest : public testing::EditorWindowFixture {
protected:
    EditorCoachGuidanceTest() {
        defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
        coach = &scriptedCoach;
    }
    // The window observes the coach below: it goes first.
    ~EditorCoachGuidanceTest() override { view.reset(); }

    // The coach answers `question` with `reply` (and `lesson`).
    void coachAnswers(const std::string& question, std::string reply,
                      std::optional<tovira::CoachLesson> lesson = std::nullopt) {
        nextReply =
            tovira::CoachLocalActionResult{std::move(reply), std::nullopt, std::move(lesson)};
        scriptedCoach.send(question);
        loop.runUntilIdle();
    }
    std::vector<std::string> canvasTexts() const { return testing::canvasTexts(canvas); }

    // Never reached: every question gets the answer the test scripted.
    testing::FailingHttp http;
    tovira::UnsupportedOnDeviceRuntime onDevice;
    tovira::LLMClient client{http, onDevice};
    tovira::CoachSettingsStore coachSettings{keyring, root / "coach", {26, 0}, "qivra", "coach"};
    std::optional<tovira::CoachLocalActionResult> nextReply;
    tovira::AICoach scriptedCoach{
        {coachSettings, client, loop, loop, loop}, nullptr, "qivra", [this](const std::string&) {
            return nextReply;
        }};
};

TEST_F(EditorCoachGuidanceTest, TheGuideSignsSwitchDecidesWhetherAnyNoticeIsActive) {
    defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, false);
    auto& window = open();
    EXPECT_EQ(window.guidance()->activeRadarNotice(), std::nullopt);
    EXPECT_TRUE(window.guidance()->banner().isEmpty());
    // Written elsewhere (the preferences), on another thread: the window follows.
    std::thread([this] {
        defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
    }).join();
    loop.runUntilIdle();
    ASSERT_TRUE(window.guidance()->activeRadarNotice());
    EXPECT_EQ(window.guidance()->activeRadarNotice()->destination, D::shortcuts);
    EXPECT_EQ(window.guidance()->banner().value("destination").toString(), "shortcuts");
    EXPECT_TRUE(window.showGuideSigns());
    defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, false);
    loop.runUntilIdle();
    EXPECT_EQ(window.guidance()->activeRadarNotice(), std::nullopt);
}

TEST_F(EditorCoachGuidanceTest, EachAreasNoticeShowsOncePerWindowAndFollowsThePlannerInItsArea) {
    auto& window = open();
    ASSERT_TRUE(window.guidance()->activeRadarNotice());
    window.setTab(MainTab::menus);
    ASSERT_TRUE(window.guidance()->activeRadarNotice());
    EXPECT_EQ(window.guidance()->activeRadarNotice()->destination, D::menus);
    window.setTab(MainTab::shortcuts);
    EXPECT_EQ(window.guidance()->activeRadarNotice(), std::nullopt) << "shown once already";

    // A new window starts again; the shortcuts notice goes once a shortcut exists.
    view.reset();
    auto& next = *(view = makeViewModel());
    next.appeared();
    ASSERT_TRUE(next.guidance()->activeRadarNotice());
    engine->dataStore.edit([](DataStore& store) { store.shortcuts.push_back({.id = 1}); });
    loop.runUntilIdle();
    EXPECT_EQ(next.guidance()->activeRadarNotice(), std::nullopt);
}

TEST_F(EditorCoachGuidanceTest, StoredDismissalsSilenceOnlyTheAreasTheyNameExactly) {
    struct Case {
        nlohmann::json stored;
        bool menus;
        bool palettes;
    };
    const Case cases[] = {
        {"menus,palettes", false, false},
        {",menus,,palettes,", false, false},
        {"Menus", true, true},
        {" menus", true, true},
        {5, true, true},
        {"palettes", true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored.dump());
        defaults.setValue(EditorCoachGuidance::dismissedKey, row.stored);
        view.reset();
        if (!engine) startEngine({});
        view = makeViewModel();
        view->appeared();
        view->setTab(MainTab::menus);
        EXPECT_EQ(view->guidance()->activeRadarNotice().has_value(), row.menus);
        view->setTab(MainTab::palettes);
        EXPECT_EQ(view->guidance()->activeRadarNotice().has_value(), row.palettes);
    }
}

TEST_F(EditorCoachGuidanceTest, DismissingStoresTheNamesSortedAndClearsTheNotice) {
    defaults.setValue(EditorCoachGuidance::dismissedKey, "shortcuts");
    auto& window = open();
    window.setTab(MainTab::palettes);
    ASSERT_TRUE(window.guidance()->activeRadarNotice());
    window.guidance()->dismiss();
    EXPECT_EQ(defaults.stringValue(EditorCoachGuidance::dismissedKey), "palettes,shortcuts");
    EXPECT_EQ(window.guidance()->activeRadarNotice(), std::nullopt);
    window.guidance()->dismissRadarDestination(D::palettes);
    EXPECT_EQ(defaults.stringValue(EditorCoachGuidance::dismissedKey), "palettes,shortcuts");
}

TEST_F(EditorCoachGuidanceTest, TheSignatureNamesTheAreaTheCountsAndTheEngine) {
    DataStore store;
    store.menus.push_back({.id = 1, .name = "M"});
    auto& window = open(store);
    engine->stop();
    loop.runUntilIdle();
    EXPECT_EQ(window.guidance()->radarSignature(), "shortcuts|0|1|0|0|0|stopped");
    window.select(SidebarSelection::area(AuxSection::log));
    engine->start();
    loop.runUntilIdle();
    EXPECT_EQ(window.guidance()->radarSignature(), "log|0|1|0|0|0|running");
}

TEST_F(EditorCoachGuidanceTest, CanvasActionsOpenOrAskOnlyForNamedAreas) {
    auto& window = open();
    const auto prompts = record(EditorNotifications::coachPromptRequested);
    window.setTab(MainTab::menus);
    window.select(SidebarSelection::universal());

    canvas.performAction("open-destination:Teach");
    canvas.performAction("ask-coach:canvas");  // the planner has no canvas notice
    canvas.performAction("open:teach");
    loop.advanceBy(platform::seconds(1));
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::universal());
    EXPECT_TRUE(prompts->empty());

    canvas.performAction("open-destination:teach");
    EXPECT_EQ(window.selectedAux(), AuxSection::teach);
    EXPECT_EQ(window.tab(), MainTab::menus);
    EXPECT_EQ(observations.observation()->destination, D::teach);

    canvas.performAction("open-destination:palettes");
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
    EXPECT_EQ(window.tab(), MainTab::palettes);

    canvas.performAction("ask-coach:menus");
    EXPECT_EQ(window.selectedAux(), AuxSection::coach);
    loop.advanceBy(platform::seconds(0.2));
    ASSERT_EQ(prompts->size(), 1u);
    EXPECT_EQ(platform::textValue(prompts->front(), "prompt"),
              CoachRadarPlanner::notice(D::menus, {})->coachPrompt);
}

TEST_F(EditorCoachGuidanceTest, TheBannersPosterPutsTheNoticeOnTheCanvasAndShowsIt) {
    auto& window = open();
    const auto notice = *window.guidance()->activeRadarNotice();
    window.guidance()->showPoster();
    EXPECT_EQ(window.selectedAux(), AuxSection::canvas);
    EXPECT_EQ(window.guidance()->activeRadarNotice(), std::nullopt);
    EXPECT_EQ(canvas.title(), notice.posterTitle);

    std::vector<Type> types;
    for (const auto& element : canvas.elements())
        types.push_back(element.type);
    std::vector<Type> expected{Type::heading, Type::text, Type::divider};
    for (std::size_t i = 0; i < notice.posterSteps.size(); ++i)
        expected.push_back(Type::status);
    expected.insert(expected.end(), {Type::divider, Type::text, Type::action, Type::action});
    EXPECT_EQ(types, expected);
    ASSERT_FALSE(notice.posterSteps.empty());
    EXPECT_EQ(canvas.elements()[3].text, "Step 1: " + notice.posterSteps[0]);
    EXPECT_EQ(canvas.elements().back().detail, "open-destination:shortcuts");
    EXPECT_EQ(canvas.elements()[canvas.elements().size() - 2].detail, "ask-coach:shortcuts");

    // The poster's own button leads back.
    canvas.performAction("open-destination:shortcuts");
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
}

TEST_F(EditorCoachGuidanceTest, TheBannersAskCoachSelectsTheCoachAndSendsItsPromptLater) {
    auto& window = open();
    const auto prompts = record(EditorNotifications::coachPromptRequested);
    const auto notice = *window.guidance()->activeRadarNotice();
    window.guidance()->askCoach();
    EXPECT_EQ(window.guidance()->activeRadarNotice(), std::nullopt);
    EXPECT_EQ(window.selectedAux(), AuxSection::coach);
    loop.advanceBy(platform::seconds(0.09));
    EXPECT_TRUE(prompts->empty());
    loop.advanceBy(platform::seconds(0.02));
    ASSERT_EQ(prompts->size(), 1u);
    EXPECT_EQ(platform::textValue(prompts->front(), "prompt"), notice.coachPrompt);
}

TEST_F(EditorCoachGuidanceTest, ASteppedAnswerBecomesAPosterOnceAndShowsTheCanvas) {
    auto& window = open();
    window.select(SidebarSelection::area(AuxSection::log));
    loop.runUntilIdle();
    const auto contentUpdates = record(CanvasManager::contentUpdated);
    const std::string stepped = "Here is how.\n\nStep 1: Open the editor.\n\nStep 2: Press Add.";

    coachAnswers("one", "Only one.\n\nStep 1: Open the editor.");
    EXPECT_TRUE(canvas.elements().empty());
    EXPECT_EQ(window.selectedAux(), AuxSection::log);

    coachAnswers("how?", stepped);
    EXPECT_EQ(canvas.title(), "Coach Guide");
    EXPECT_EQ(canvasTexts(),
              (std::vector<std::string>{"Coach Guide", "Here is how.", "",
                                        "Step 1: Open the editor.", "Step 2: Press Add."}));
    EXPECT_EQ(window.selectedAux(), AuxSection::canvas);
    EXPECT_EQ(contentUpdates->size(), 1u);

    // The same message is never shown twice; a question alone shows nothing.
    window.select(SidebarSelection::area(AuxSection::log));
    window.guidance()->presentLatestCoachLesson();
    nextReply.reset();
    scriptedCoach.send("again?");
    loop.runUntilIdle();
    EXPECT_EQ(contentUpdates->size(), 1u);
    EXPECT_EQ(window.selectedAux(), AuxSection::log);
}

TEST_F(EditorCoachGuidanceTest, InTheCoachAreaTheCanvasChangesWithoutSwitching) {
    auto& window = open();
    window.select(SidebarSelection::area(AuxSection::coach));
    tovira::CoachLesson lesson;
    lesson.title = "Lesson";
    lesson.subtitle = "Why it helps";
    lesson.canvasPoster = {"Make a hotkey", {"Pick a key", "Save"}, "It runs"};
    coachAnswers("lesson", "See the poster.", lesson);
    EXPECT_EQ(window.selectedAux(), AuxSection::coach);
    EXPECT_EQ(canvas.title(), "Make a hotkey");
    EXPECT_EQ(canvas.lastPosterLesson(), lesson);
    EXPECT_EQ(canvasTexts(),
              (std::vector<std::string>{"Make a hotkey", "Why it helps", "", "Step 1: Pick a key",
                                        "Step 2: Save", "", "It runs"}));
}

TEST_F(EditorCoachGuidanceTest, TheObservationNamesTheContextAndTheGuide) {
    DataStore store;
    store.contexts.push_back({.id = 4, .name = "Writing"});
    auto& window = open(store);
    window.select(SidebarSelection::context(4));
    EXPECT_EQ(observations.observation()->selectedContextName, "Writing");
    window.select(SidebarSelection::context(9));
    EXPECT_EQ(observations.observation()->selectedContextName, std::nullopt);
    links.activateGuide({1, "Safari", std::nullopt});
    EXPECT_EQ(observations.observation()->activeGuideTitle, "Guided setup for Launch Safari");
}

}  // namespace
}  // namespace qivra::editor
