// The product's coach polls the observation of other applications for its
// questions only: a question starts the polling and waits for its first
// poll, and the polling ends a while after the last question unless the
// guide overlay keeps it on.
#include "app/ProductCoach.h"

#include <gtest/gtest.h>

#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/coach-agent/ObservedCoachRig.h"

namespace qivra::app {
namespace {

using namespace std::chrono_literals;

class ProductCoachTest : public ::testing::Test, protected testing::ObservedCoachRig {
protected:
    ProductCoachTest() {
        pointer.placePointer(platform::ScreenPoint{50, 70});  // Alpha's Save
        // A provider on this computer: local answers are given only with one.
        settings.selectProvider(tovira::CoachConfig::Provider::local);
    }

    // The reply to `question`, answered without a model.
    std::optional<std::string> ask(const std::string& question) {
        std::optional<std::string> reply;
        bool answered = false;
        coach.ask(question, [&](auto text, auto) {
            reply = std::move(text);
            answered = true;
        });
        EXPECT_TRUE(loop.runUntil([&] { return answered; }, 5s)) << question;
        return reply;
    }

    platform::CurlHttpClient http;
    platform::InMemoryUserDefaults defaults;
    platform::NotificationCenter notifications;
    platform::SimApplicationCatalog applications{{}};
    platform::SimulatedSecretStore secrets;
    tovira::CoachSettingsStore settings{
        secrets, rig.root.path() / "coach", {}, "com.halvane.tovira", "coach-api-key"};
    ProductCoach coach{{loop, http, defaults, notifications, applications, settings,
                        [] { return std::shared_ptr<QVEngine>(); },
                        KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()),
                        rig.root.path() / "support", rig.root.path() / "coach"},
                       {rig.host->executor(), rig.trace, centre, nullptr, "qivra-pro"}};
};

TEST_F(ProductCoachTest, AQuestionPollsForAWhileAndTheOverlayForGood) {
    EXPECT_FALSE(centre.isMonitoring.value());
    EXPECT_EQ(ask("What is this?"), "Pointer is over Save in Alpha. It looks like a button.");
    EXPECT_TRUE(centre.isMonitoring.value());

    // A later question keeps it polling, for the same span from then on.
    loop.advanceBy(ProductCoach::observationSpan / 2);
    pointer.placePointer(platform::ScreenPoint{130, 70});  // Alpha's Open
    loop.advanceBy(700ms);  // polling, a question takes the latest poll
    EXPECT_EQ(ask("what is this"), "Pointer is over Open in Alpha. It looks like a button.");
    loop.advanceBy(ProductCoach::observationSpan - 1s);
    EXPECT_TRUE(centre.isMonitoring.value());
    loop.advanceBy(2s);
    EXPECT_FALSE(centre.isMonitoring.value());
    const int polls = centre.pollsCompleted();
    loop.advanceBy(10min);
    EXPECT_EQ(centre.pollsCompleted(), polls);

    // Not polling, a question waits for a fresh poll: the pointer moved since.
    pointer.placePointer(platform::ScreenPoint{50, 70});
    EXPECT_EQ(ask("Help me with this"), "Pointer is over Save in Alpha. It looks like a button.");

    // The overlay's start outlasts the questions.
    centre.start();
    loop.advanceBy(ProductCoach::observationSpan * 3);
    EXPECT_TRUE(centre.isMonitoring.value());
    centre.stop();
}

}  // namespace
}  // namespace qivra::app
