#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <nlohmann/json.hpp>

#include "coach/core/CoachConfig.h"
#include "platform/files/AtomicFile.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

// A new user starts Qivra Pro for the first time: the introduction shows on
// the editor, they go through it and choose to start at login; then the
// Permissions pane tells what this session allows (the accessibility bus,
// an X display and an unlocked keyring, no sound server). The coach they
// had set up on OpenAI stays there, and the next launch shows no
// introduction. Controls are found by their accessible names and worked
// with XTEST only.
TEST(QivraProOnboarding,
     AFirstLaunchWalksThroughTheIntroductionAndThePermissionsPaneReadsTheSession) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    // A coach set up earlier (a shared coach folder) on OpenAI.
    const auto coachFile =
        platform::AppPaths::rootedAt(home.path()).coachFolder() / "settings.json";
    std::filesystem::create_directories(coachFile.parent_path());
    const Json coach = {{"provider", tovira::CoachConfig::Provider::openai},
                        {"model", "gpt-4.1-mini"},
                        {"customEndpoint", ""},
                        {"temperature", 0.3},
                        {"maxTokens", 4096},
                        {"userChoseProvider", true}};
    platform::writeFileAtomically(coachFile, coach.dump());
    const std::vector<std::string> accessible{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                                              "QT_ACCESSIBILITY=1"};
    auto app = std::make_unique<testing::QivraPro>(
        testing::inBuildTree(QIVRA_PRO), home.path(), accessible, std::filesystem::path{},
        std::vector<std::string>{}, testing::Profile::firstLaunch);
    pid_t pid = app->process().pid();
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    const auto click = [&](const std::string& name) {
        const auto point = screenReader.settledCentreOf(pid, name, std::nullopt);
        if (point) user.click(point->x, point->y, 1);
        return point.has_value();
    };

    ASSERT_TRUE(screenReader.settledCentreOf(pid, "Next", std::nullopt))
        << "no introduction on the first launch";
    const auto settings = testing::QivraPro::settingsFile(home.path());
    EXPECT_NE(platform::readWholeFile(settings).value_or("").find("hasCompletedOnboarding=true"),
              std::string::npos)
        << "stored as it shows";
    for (int page = 2; page <= 4; ++page) {
        ASSERT_TRUE(click("Next"));
        ASSERT_TRUE(testing::eventually([&] {
            return screenReader.nameStartingWith(pid, "Step " + std::to_string(page) + " of 4")
                .has_value();
        })) << "page "
            << page;
    }
    const auto entry = home.path() / "config" / "autostart" / "qivra-pro.desktop";
    EXPECT_FALSE(std::filesystem::exists(entry));
    ASSERT_TRUE(click("Start Qivra Pro at login"));
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(entry); }));
    ASSERT_TRUE(click("Get Started"));
    ASSERT_TRUE(testing::eventually([&] {
        return !screenReader.settledCentreOf(pid, "Get Started", std::nullopt, 1).has_value();
    })) << "the introduction closed";
    EXPECT_TRUE(std::filesystem::exists(entry));

    // Preferences (Ctrl+, in the editor), the Permissions pane.
    user.chord({XK_Control_L, XK_comma});
    ASSERT_TRUE(click("Permissions")) << "no Preferences window";
    const auto row = [&](const std::string& title) {
        std::optional<std::string> found;
        testing::eventually([&] {
            found = screenReader.nameStartingWith(pid, title + ": ");
            return found.has_value();
        });
        return found.value_or("no row " + title);
    };
    EXPECT_TRUE(
        testing::eventually([&] { return row("Accessibility") == "Accessibility: granted"; }));
    EXPECT_EQ(row("Accessibility"), "Accessibility: granted");
    EXPECT_EQ(row("Screen Capture"), "Screen Capture: granted");
    EXPECT_EQ(row("Microphone"), "Microphone: not granted");
    EXPECT_EQ(row("Secret Service"), "Secret Service: granted") << "the unlocked keyring";
    EXPECT_TRUE(screenReader.settledCentreOf(pid, "Open Sound Settings", std::nullopt))
        << "the missing microphone's remedy";

    const auto coachNow =
        Json::parse(platform::readWholeFile(coachFile).value_or("{}"), nullptr, false);
    EXPECT_EQ(coachNow.value("provider", Json()), coach["provider"]) << coachNow.dump();
    EXPECT_EQ(coachNow.value("model", ""), "gpt-4.1-mini") << coachNow.dump();

    // The next launch opens the editor (as asked in the settings) without
    // the introduction.
    app.reset();
    auto settingsText = platform::readWholeFile(settings).value_or("");
    const auto general = settingsText.find("[General]\n");
    ASSERT_NE(general, std::string::npos) << settingsText;
    settingsText.insert(general + 10, "qvOpenEditorAtLaunch=true\n");
    platform::writeFileAtomically(settings, settingsText);
    app = std::make_unique<testing::QivraPro>(testing::inBuildTree(QIVRA_PRO), home.path(),
                                              accessible);
    pid = app->process().pid();
    ASSERT_TRUE(screenReader.settledCentreOf(pid, "Security", std::nullopt))
        << "the editor did not open";
    EXPECT_FALSE(screenReader.settledCentreOf(pid, "Next", std::nullopt, 3).has_value())
        << "the introduction showed again";
    EXPECT_FALSE(screenReader.nameStartingWith(pid, "Step 1 of 4").has_value());
}

}  // namespace
}  // namespace qivra
