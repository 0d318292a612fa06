// The canvas's two presentations, the AI Coach area's prompts and
// workspace callbacks, and the radar banner's fold, without QML on
// virtual time.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "editor/coach-views/AICoachViewModel.h"
#include "editor/coach-views/RadarBannerModel.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/Manual.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/SimAppWindows.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/FailingHttp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

using namespace std::chrono_literals;

class CoachViewModelsTest : public ::testing::Test {
protected:
    // The texts the coach was asked to answer, as they reached it.
    const std::vector<std::string>& sent() const { return questions; }
    void prompt(const platform::UserInfo& info) {
        notifications.post(EditorNotifications::coachPromptRequested, info);
        loop.runUntilIdle();
    }

    platform::VirtualTimeLoop loop;
    platform::NotificationCenter notifications;
    platform::SimClipboard clipboard{loop};
    testing::TempFolder temp;
    platform::SimulatedSecretStore secrets;
    tovira::CoachSettingsStore settings{secrets, temp / "coach", {26, 0}, "qivra", "coach"};
    testing::FailingHttp http;
    tovira::UnsupportedOnDeviceRuntime onDevice;
    tovira::LLMClient client{http, onDevice};
    std::vector<std::string> questions;
    // Every question is answered locally, so nothing goes to a model.
    tovira::AICoach coach{
        {settings, client, loop, loop, loop}, nullptr, "qivra", [this](const std::string& text) {
            questions.push_back(text);
            return std::optional(
                tovira::CoachLocalActionResult{"About " + text, std::nullopt, std::nullopt});
        }};
    CanvasManager canvas{notifications, loop};
    QivraCoachService service{coach, canvas};
};

TEST_F(CoachViewModelsTest, TheCoachAreaSendsPostedPromptsOnlyWhileShownAndAsTheyCame) {
    std::vector<std::string> prompts;
    AICoachViewModel pane(
        {notifications, [&](const std::string& text) { prompts.push_back(text); }, canvas});
    prompt({{"prompt", "before"}});  // not on screen
    pane.appeared();
    const struct {
        const char* name;
        platform::UserInfo info;
    } ignored[] = {
        {"blank", {{"prompt", "  \n"}}},
        {"empty", {{"prompt", ""}}},
        {"no user info", {}},
        {"not a text", {{"prompt", 42}}},
    };
    for (const auto& c : ignored)
        prompt(c.info);
    EXPECT_TRUE(prompts.empty());
    prompt({{"prompt", " hi "}});
    EXPECT_EQ(prompts, std::vector<std::string>{" hi "}) << "trimmed only to test for blanks";
    pane.disappeared();
    prompt({{"prompt", "after"}});
    EXPECT_EQ(prompts, std::vector<std::string>{" hi "});
}

TEST_F(CoachViewModelsTest, TheWorkspaceCallbacksReachPreferencesManualCoachAndCanvas) {
    platform::InMemoryUserDefaults defaults;
    platform::SimAppWindows windows;
    SettingsWindowRouter router(defaults, windows);
    std::vector<PreferencesTab> opened;
    router.install([&](PreferencesTab tab) { opened.push_back(tab); });
    platform::SimWorkspace workspace;
    std::vector<std::string> posted;
    const auto watch = notifications.observe(CanvasManager::showCanvasSection,
                                             [&](const auto&) { posted.emplace_back("show"); });

    const Manual manual(workspace, qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE),
                        [](const std::string&) {});
    const auto host = AICoachViewModel::workspaceHost({}, {service, canvas, router, manual});
    host.openSettings();
    EXPECT_EQ(opened, std::vector<PreferencesTab>{PreferencesTab::coach});
    host.openGuide();
    ASSERT_FALSE(workspace.openedURLs().empty());
    EXPECT_EQ(workspace.openedURLs().back(), manual.address(ManualSection::aiCoach));
    EXPECT_NE(workspace.openedURLs().back(), manual.address()) << "the coach's chapter";
    host.sendMessage("How do I start?");
    loop.runUntilIdle();
    EXPECT_EQ(sent(), std::vector<std::string>{"How do I start?"});

    tovira::CoachLesson lesson;
    lesson.canvasPoster = tovira::CoachLesson::CanvasPoster{"Poster", {"Do it"}, std::nullopt};
    host.openInCanvas(lesson);
    EXPECT_EQ(canvas.title(), "Poster");
    EXPECT_EQ(canvas.elements().size(), 3u);
    EXPECT_TRUE(posted.empty()) << "the canvas beside the workspace shows it: no reveal";
}

TEST_F(CoachViewModelsTest, TheTwoCanvasPresentations) {
    CanvasViewModel standalone(canvas, false, &clipboard);
    AICoachViewModel pane({notifications, {}, canvas, &clipboard});
    auto& embedded = *pane.canvas();
    EXPECT_TRUE(embedded.embedded());
    EXPECT_NE(standalone.emptyMessage(), embedded.emptyMessage());

    QSignalSpy scrolls(&standalone, &CanvasViewModel::scrollToEndRequested);
    canvas.addHeading("Morning");  // not yet shown: no scroll
    canvas.updateProgress("Processing automation", 0.75);
    canvas.addAction("Run Morning Routine", "morning-routine");
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(standalone.countText(), "3 items");

    standalone.appeared();
    canvas.addText("one more");
    EXPECT_EQ(scrolls.count(), 1);
    canvas.updateProgress("Processing automation", 1.0);  // in place: same count
    EXPECT_EQ(scrolls.count(), 1);

    standalone.copyAsText();
    ASSERT_TRUE(clipboard.content());
    EXPECT_NE(clipboard.content()->find("[Processing automation: 100%]\n[Action: Run Morning"),
              std::string::npos);

    canvas.clear();
    canvas.addText("alone");
    EXPECT_EQ(standalone.countText(), "1 items");
}

TEST_F(CoachViewModelsTest, ShowingACanvasBringsBackTheLastLessonAfterClear) {
    tovira::CoachLesson lesson;
    lesson.canvasPoster = tovira::CoachLesson::CanvasPoster{"Speech Setup", {"Open"}, "Heard"};
    canvas.showLessonPosterOnCanvas(lesson, false);
    CanvasViewModel view(canvas, false, &clipboard);
    view.appeared();
    view.clear();
    EXPECT_TRUE(canvas.elements().empty()) << "cleared while on screen stays empty";
    view.disappeared();
    view.appeared();
    EXPECT_EQ(canvas.elements().size(), 5u);
    EXPECT_EQ(canvas.elements()[2].text, "Step 1: Open");
    EXPECT_EQ(canvas.title(), "Speech Setup");
}

TEST_F(CoachViewModelsTest, TheBannerFoldsOnlyWhenThePointerStaysAway) {
    RadarBannerModel banner(loop, false);
    EXPECT_FALSE(banner.expanded());
    banner.pointerEntered();
    EXPECT_TRUE(banner.expanded());

    // Away and back within the delay: never folds.
    banner.pointerLeft();
    loop.advanceBy(RadarBannerModel::collapseDelay - 10ms);
    banner.pointerEntered();
    loop.advanceBy(1s);
    EXPECT_TRUE(banner.expanded());

    // Away for good: folds once the delay has passed, not before.
    banner.pointerLeft();
    loop.advanceBy(RadarBannerModel::collapseDelay - 1ms);
    EXPECT_TRUE(banner.expanded());
    loop.advanceBy(1ms);
    EXPECT_FALSE(banner.expanded());

    // Removed while a fold is pending: no change after.
    banner.pointerEntered();
    banner.pointerLeft();
    QSignalSpy changes(&banner, &RadarBannerModel::expandedChanged);
    banner.removed();
    loop.advanceBy(1s);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(banner.expanded());
    // Shown again, it starts folded.
    banner.appeared();
    EXPECT_FALSE(banner.expanded());
}

}  // namespace
}  // namespace qivra::editor
