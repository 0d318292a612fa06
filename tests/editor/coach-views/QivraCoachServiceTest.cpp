// The editor's handle on the product's coach: a lesson the coach answers
// locally reaches the canvas as its poster without a model request and
// without taking the user to the canvas.
#include "editor/coach-views/QivraCoachService.h"

#include <gtest/gtest.h>

#include "app/ProductCoach.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/coach-agent/ObservedCoachRig.h"
#include "tests/editor/coach-views/CanvasTexts.h"
#include "tests/support/FailingHttp.h"

namespace qivra::editor {
namespace {

using namespace std::chrono_literals;

class QivraCoachServiceTest : public ::testing::Test, protected testing::ObservedCoachRig {
protected:
    QivraCoachServiceTest() {
        // A provider on this computer: local answers are given only with one.
        settings.selectProvider(tovira::CoachConfig::Provider::local);
        for (const auto* name : {CanvasManager::contentUpdated, CanvasManager::showCanvasSection})
            registrations.push_back(notifications.observe(
                name, [this, name](const platform::UserInfo&) { posted.emplace_back(name); }));
    }

    // Sends `text` through the service and waits for the reply.
    std::optional<tovira::CoachMessage> send(const std::string& text) {
        std::optional<tovira::CoachMessage> reply;
        bool answered = false;
        service.send(text, [&](std::optional<tovira::CoachMessage> message) {
            reply = std::move(message);
            answered = true;
        });
        EXPECT_TRUE(loop.runUntil([&] { return answered; }, 5s)) << text;
        return reply;
    }

    std::vector<std::string> canvasTexts() const { return testing::canvasTexts(canvas); }

    testing::FailingHttp http;
    platform::InMemoryUserDefaults defaults;
    platform::NotificationCenter notifications;
    platform::SimApplicationCatalog applications{{}};
    platform::SimulatedSecretStore secrets;
    tovira::CoachSettingsStore settings{
        secrets, rig.root.path() / "coach", {}, "com.halvane.tovira", "coach-api-key"};
    app::ProductCoach product{{loop, http, defaults, notifications, applications, settings,
                               [] { return std::shared_ptr<QVEngine>(); },
                               KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()),
                               rig.root.path() / "support", rig.root.path() / "coach"},
                              {rig.host->executor(), rig.trace, centre, nullptr, "qivra-pro"}};
    CanvasManager canvas{notifications, loop};
    QivraCoachService service{product.coach(), canvas};
    std::vector<platform::NotificationCenter::Registration> registrations;
    std::vector<std::string> posted;
};

TEST_F(QivraCoachServiceTest, ASpeechQuestionPutsTheLocalLessonPosterOnTheCanvas) {
    const auto reply = send("Explain how Qivra speech works and what I should configure first");
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->lesson);
    EXPECT_EQ(http.requests, 0) << "answered without the model";

    EXPECT_EQ(canvas.title(), "Speech Setup");
    const auto texts = canvasTexts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Speech Setup");
    EXPECT_EQ(texts[3], "Step 1: Open Speech in the editor sidebar");
    EXPECT_EQ(canvas.lastPosterLesson(), reply->lesson);
    // Announced once, never brought forward.
    EXPECT_EQ(posted, std::vector<std::string>{CanvasManager::contentUpdated});
}

TEST_F(QivraCoachServiceTest, ALocalAnswerWithoutAPosterLeavesTheCanvasAlone) {
    canvas.addText("kept");
    const auto reply = send("What is AI Canvas for?");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->lesson && reply->lesson->canvasPoster);
    EXPECT_EQ(canvasTexts(), std::vector<std::string>{"kept"});
    EXPECT_EQ(canvas.title(), CanvasManager::defaultTitle);
    EXPECT_FALSE(canvas.lastPosterLesson());
    EXPECT_TRUE(posted.empty());
}

}  // namespace
}  // namespace qivra::editor
