#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "coach/core/AICoach.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "coach/views/CoachWorkspaceModel.h"
#include "editor/coach-views/AICoachViewModel.h"
#include "editor/shell/EditorWindowHost.h"
#include "platform/net/HttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/editor/OpenEditorWindow.h"
#include "tests/support/FailingHttp.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

class EditorCoachAreaTest : public testing::OpenEditorWindowFixture {
protected:
    // The window and its workspace model go before the coach they follow.
    ~EditorCoachAreaTest() override { host.reset(); }

    QQuickWindow& openWithCoach() {
        startEngine(DataStore{});
        host = std::make_unique<EditorWindowHost>(qml.engine(), nullptr,
                                                  [this] { return makeViewModel(); });
        host->makeCoachWorkspace = [this]() -> std::unique_ptr<QObject> {
            tovira::CoachWorkspaceHost coachHost;
            coachHost.branding.title = "Qivra Pro AI Coach";
            coachHost.openSettings = [this] { ++settingsOpened; };
            auto made = std::make_unique<tovira::CoachWorkspaceModel>(coach, std::move(coachHost),
                                                                      loop, loop, workspace);
            workspaceModel = made.get();
            return made;
        };
        host->open();
        settle();
        return *host->window();
    }

    qivra::testing::TempFolder temp;
    platform::SimulatedSecretStore secrets;
    tovira::CoachSettingsStore coachSettings{secrets, temp / "coach", tovira::PlatformVersion{},
                                             "com.halvane.tovira", "coach-api-key"};
    // No network here: the area is drawn, nothing is asked.
    testing::FailingHttp http;
    tovira::UnsupportedOnDeviceRuntime onDevice;
    tovira::LLMClient client{http, onDevice, tovira::LLMClientOptions{}};
    tovira::AICoach coach{
        tovira::AICoach::Services{coachSettings, client, loop, loop, loop},
        std::make_shared<tovira::StaticCoachContextProvider>("Qivra", "S", "A manual."), "qivra"};
    tovira::CoachWorkspaceModel* workspaceModel = nullptr;
    int settingsOpened = 0;
};

TEST_F(EditorCoachAreaTest, TheAICoachAreaShowsTheCoachWorkspaceAndStartsAConversation) {
    auto& window = openWithCoach();
    host->viewModel()->selectSidebarKey("coach");
    settle();
    QQuickItem* slot = item("coachWorkspaceSlot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->property("status").toInt(), 1) << "the workspace view loaded (Loader.Ready)";
    ASSERT_NE(workspaceModel, nullptr);
    testing::QmlWindows::screenshot(window, "editor-window-coach-start");

    workspaceModel->newConversation();
    settle();
    QQuickItem* field = item("coachMessageField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    workspaceModel->openSettings();
    EXPECT_EQ(settingsOpened, 1);

    // Another area puts the workspace away again.
    host->viewModel()->selectSidebarKey("log");
    settle();
    EXPECT_EQ(item("coachWorkspaceSlot")->property("status").toInt(), 0);
    // And back: the workspace is there again, with its conversation.
    host->viewModel()->selectSidebarKey("coach");
    settle();
    EXPECT_EQ(item("coachWorkspaceSlot")->property("status").toInt(), 1);
    ASSERT_NE(item("coachMessageField"), nullptr);
    EXPECT_TRUE(item("coachMessageField")->isVisible());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(EditorCoachAreaTest, ALessonOpenedInTheCanvasShowsBesideTheWorkspace) {
    QivraCoachService service(coach, canvas);
    coachService = &service;
    startEngine(DataStore{});
    host = std::make_unique<EditorWindowHost>(qml.engine(), nullptr,
                                              [this] { return makeViewModel(); });
    tovira::CoachWorkspaceHost callbacks;
    host->makeCoachWorkspace = [&]() -> std::unique_ptr<QObject> {
        auto coachHost = AICoachViewModel::workspaceHost(
            {"Qivra Pro", "Qivra Pro AI Coach", "Your personal Qivra expert.", {}, "Ask", ""},
            {service, canvas, router, manual});
        callbacks = coachHost;
        return std::make_unique<tovira::CoachWorkspaceModel>(coach, std::move(coachHost), loop,
                                                             loop, workspace);
    };
    host->open();
    settle();
    auto& window = *host->window();
    host->viewModel()->selectSidebarKey("coach");
    settle();
    QQuickItem* embedded = item("coachEmbeddedCanvas");
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->property("status").toInt(), 1) << "the canvas loaded beside the coach";
    EXPECT_LE(embedded->width(), 360);
    EXPECT_GE(embedded->width(), 200);

    tovira::CoachLesson lesson;
    lesson.subtitle = "Voice input, spoken replies, and a system-wide listen hotkey";
    lesson.canvasPoster = tovira::CoachLesson::CanvasPoster{
        "Speech Setup",
        {"Open Speech in the editor sidebar", "Grant Microphone and Accessibility",
         "Test hold-to-talk"},
        "Say a short phrase — it should appear in the conversation log."};
    callbacks.openInCanvas(lesson);
    settle();
    EXPECT_EQ(host->viewModel()->displayedAuxSection(), "coach") << "the area stays";
    auto* title = testing::QmlWindows::findItem(embedded, "canvasTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), "Speech Setup");
    testing::QmlWindows::screenshot(window, "coach-pane-poster");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(EditorCoachAreaTest, WithoutACoachTheAreaSaysItIsNotAvailable) {
    OpenEditorWindowFixture::openWindow(DataStore{});
    host->viewModel()->selectSidebarKey("coach");
    settle();
    EXPECT_EQ(item("coachWorkspaceSlot")->property("status").toInt(), 0);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
