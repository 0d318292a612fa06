#include <gtest/gtest.h>

#include <QSignalSpy>
#include <atomic>

#include "editor/preferences/LegacyMigrationReportData.h"
#include "editor/preferences/OnboardingModel.h"
#include "platform/sim/SimLoginItems.h"
#include "tests/editor/EditorWindowFixture.h"

namespace qivra::editor {
namespace {

using platform::LoginItemStatus;
using namespace std::chrono_literals;

LegacyMigrationDetail migrated(LegacyMigrationReport report, int skipped) {
    std::vector<LegacySkippedItem> items;
    for (int i = 1; i <= skipped; ++i)
        items.push_back({"action", "Item " + std::to_string(i), "No Linux counterpart", i});
    return LegacyMigrationDetail::of(report, std::move(items));
}

// The introduction over an engine of simulated seams, its login items and
// user defaults in memory, the accessibility bus answering `trusted`.
class OnboardingTest : public testing::EditorWindowFixture {
protected:
    OnboardingModel::Dependencies dependencies(bool withEngine = true) {
        return {loop,
                defaults,
                loginItems,
                withEngine ? std::weak_ptr<QVEngine>(engine) : std::weak_ptr<QVEngine>(),
                [this] {
                    ++accessReadings;
                    if (silentBus) loop.sleepFor(10s);
                    return trusted.load();
                },
                [this] { ++accessibilityRequests; },
                [this](std::function<void(std::string)> told) {
                    ++speechRequests;
                    speechAnswer = std::move(told);
                }};
    }
    std::unique_ptr<OnboardingModel> make(std::optional<LegacyMigrationDetail> detail = {},
                                          bool withEngine = true) {
        if (!engine) startEngine({});
        return std::make_unique<OnboardingModel>(dependencies(withEngine), std::move(detail));
    }
    void goTo(OnboardingModel& model, int step) {
        while (model.currentStep() < step)
            model.next();
        loop.runUntilIdle();
    }

    platform::SimLoginItems loginItems;
    std::atomic<bool> trusted = false;
    // A bus that answers 10 s late.
    std::atomic<bool> silentBus = false;
    std::atomic<int> accessReadings = 0;
    int accessibilityRequests = 0;
    int speechRequests = 0;
    // Where the speech check's answer goes.
    std::function<void(std::string)> speechAnswer;
};

TEST_F(OnboardingTest, FourPagesWithBackFromTheSecondAndGetStartedOnTheLast) {
    auto model = make();
    QSignalSpy finished(model.get(), &OnboardingModel::finished);
    EXPECT_EQ(model->stepText(), "Step 1 of 4");
    EXPECT_FALSE(model->canGoBack());
    EXPECT_EQ(model->forwardTitle(), "Next");
    model->back();
    EXPECT_EQ(model->currentStep(), 0);

    // Return moves on through pages 1 to 3.
    for (int page = 2; page <= 4; ++page) {
        model->advance();
        EXPECT_EQ(model->stepText(), QString("Step %1 of 4").arg(page));
        EXPECT_TRUE(model->canGoBack());
    }
    EXPECT_EQ(model->forwardTitle(), "Get Started");
    model->back();
    EXPECT_EQ(model->stepText(), "Step 3 of 4");
    model->next();
    EXPECT_TRUE(model->isPresented());
    EXPECT_EQ(finished.count(), 0);

    // On the last page Return closes.
    model->advance();
    EXPECT_FALSE(model->isPresented());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(OnboardingTest, GetStartedChangesNothingButThePresentation) {
    loginItems.setStatus(LoginItemStatus::enabled);
    auto model = make();
    goTo(*model, OnboardingModel::login);
    std::vector<std::string> written;
    const auto token =
        defaults.addKeyObserver([&](const std::string& key) { written.push_back(key); });
    const auto storeBefore = engine->dataStore->encodeDocument();
    const int registers = loginItems.registerCalls, unregisters = loginItems.unregisterCalls;

    model->getStarted();
    loop.runUntilIdle();
    defaults.removeKeyObserver(token);
    EXPECT_FALSE(model->isPresented());
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(engine->dataStore->encodeDocument(), storeBefore);
    EXPECT_EQ(loginItems.registerCalls, registers);
    EXPECT_EQ(loginItems.unregisterCalls, unregisters);
}

// What the welcome page says of this launch's migration.
struct WelcomeCase {
    std::string name;
    std::optional<LegacyMigrationDetail> detail;
    QString importLine;
    QString button;
};

TEST_F(OnboardingTest, TheWelcomePageSaysWhatWasImportedAndOffersTheSkippedItems) {
    LegacyMigrationReport menusOnly;
    menusOnly.menus = 2;
    LegacyMigrationReport shortcuts;
    shortcuts.shortcuts = 2;
    shortcuts.actions = 3;
    const std::vector<WelcomeCase> cases{
        {"no migration", std::nullopt, "", ""},
        {"only menus", migrated(menusOnly, 0), "", ""},
        {"only menus, one skipped", migrated(menusOnly, 1), "", ""},
        {"shortcuts, none skipped", migrated(shortcuts, 0),
         "Imported your existing Qivra setup: 2 shortcuts, 3 actions", ""},
        {"three skipped", migrated(shortcuts, 3),
         "Imported your existing Qivra setup: 2 shortcuts, 3 actions; 3 items skipped",
         "View skipped items (3)\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = make(c.detail);
        EXPECT_EQ(model->importLine(), c.importLine);
        EXPECT_EQ(model->skippedButtonTitle(), c.button);
        model->viewSkippedItems();
        EXPECT_EQ(model->showMigrationReport(), !c.button.isEmpty());
        if (!model->showMigrationReport()) continue;
        EXPECT_EQ(model->migrationReport()["items"].toList().size(), 3);
        model->closeMigrationReport();
        EXPECT_FALSE(model->showMigrationReport());
        EXPECT_EQ(model->currentStep(), 0);
    }
}

// The report's heading and success line for a number of skipped items.
struct ReportCase {
    int skipped;
    bool allImported;
    QString heading;
};

TEST_F(OnboardingTest, TheReportCountsTheSkippedItemsInItsHeading) {
    LegacyMigrationReport report;
    report.shortcuts = 1;
    const std::vector<ReportCase> cases{
        {0, true, ""},
        {1, false, "1 item could not be imported:"},
        {2, false, "2 items could not be imported:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skipped);
        const auto data = legacyMigrationReportData(migrated(report, c.skipped));
        EXPECT_EQ(data["allImported"].toBool(), c.allImported);
        EXPECT_EQ(data["heading"].toString(), c.heading);
        EXPECT_EQ(data["summary"].toString().toStdString(),
                  migrated(report, c.skipped).fullSummary());
        const auto items = data["items"].toList();
        ASSERT_EQ(items.size(), c.skipped);
        if (c.skipped) {
            const auto first = items.front().toMap();
            EXPECT_EQ(first["category"], "action");
            EXPECT_EQ(first["name"], "Item 1");
            EXPECT_EQ(first["reason"], "No Linux counterpart");
        }
    }
    EXPECT_EQ(legacyMigrationReportData(migrated(report, 0))["summary"], "1 shortcut")
        << "nothing appended when nothing was skipped";
}

TEST_F(OnboardingTest, TheAccessibilityPageReadsTheBusOnShowingOnAskingAndOnActivation) {
    auto model = make();
    model->applicationActivated();
    loop.runUntilIdle();
    EXPECT_FALSE(model->hasAccess());
    trusted = true;
    model->applicationActivated();
    loop.runUntilIdle();
    EXPECT_FALSE(model->hasAccess()) << "only while the accessibility page shows";

    trusted = false;
    goTo(*model, OnboardingModel::accessibility);
    EXPECT_FALSE(model->hasAccess());
    EXPECT_EQ(model->accessResult(), "") << "nothing asked yet";
    const int readings = accessReadings;
    model->turnOnAccessibility();
    EXPECT_EQ(accessibilityRequests, 1);
    EXPECT_EQ(model->accessResult(), "Checking the accessibility bus\u2026");
    loop.runUntilIdle();
    EXPECT_EQ(accessReadings, readings + 1) << "the bus read after the request";
    EXPECT_EQ(model->accessResult(),
              "Accessibility is still off. Turn on assistive technologies in your desktop's "
              "accessibility settings, then choose Check Again.");
    trusted = true;
    model->applicationActivated();
    loop.runUntilIdle();
    EXPECT_TRUE(model->hasAccess()) << "turned green on coming back";
    EXPECT_EQ(model->accessResult(), "") << "the granted line shows instead";

    trusted = false;
    model->checkAccessAgain();
    loop.runUntilIdle();
    EXPECT_FALSE(model->hasAccess());
}

TEST_F(OnboardingTest, ABusThatDoesNotAnswerCountsAsNoAccessAndIsNotAskedAgainMeanwhile) {
    trusted = true;
    auto model = make();
    goTo(*model, OnboardingModel::accessibility);
    ASSERT_TRUE(model->hasAccess());
    ASSERT_EQ(accessReadings, 1);

    silentBus = true;
    trusted = false;
    model->checkAccessAgain();
    loop.advanceBy(OnboardingModel::accessCheckTimeout - 1ms);
    EXPECT_TRUE(model->hasAccess()) << "the reading is still under way";
    loop.advanceBy(1ms);
    EXPECT_FALSE(model->hasAccess()) << "a silent bus is no access";

    // Coming back to the page while the bus is silent starts no second reading;
    // the time limit runs from the latest request.
    trusted = true;
    loop.advanceBy(2s);
    model->applicationActivated();
    loop.advanceBy(OnboardingModel::accessCheckTimeout - 1ms);
    EXPECT_EQ(accessReadings, 2);
    EXPECT_FALSE(model->hasAccess());
    // The late answer, 10 s after the reading began, is taken.
    loop.advanceBy(10s);
    EXPECT_TRUE(model->hasAccess());
    EXPECT_EQ(accessReadings, 2);
}

TEST_F(OnboardingTest, TheCoachPageKeepsStoredSpeechChoicesAndFillsOnlyMissingOnes) {
    defaults.setValue("sttProvider", "whisper");
    defaults.setValue("listenOnDevice", false);
    auto model = make();
    goTo(*model, OnboardingModel::coach);
    EXPECT_EQ(defaults.value("sttProvider"), "whisper");
    EXPECT_EQ(defaults.value("listenOnDevice"), false);
    EXPECT_EQ(defaults.value("ttsProvider"), "apple");
    EXPECT_EQ(model->coachProvidersNote(),
              "Choose its provider in Preferences \u2192 AI Coach: OpenAI, Anthropic, Google "
              "Gemini, Local (Ollama) or Custom API.");
    model->checkSpeech();
    EXPECT_EQ(speechRequests, 1);
    EXPECT_EQ(model->speechCheckResult(), "");
    speechAnswer("Microphone: No sound server (PulseAudio or PipeWire) is running.");
    EXPECT_EQ(model->speechCheckResult(),
              "Microphone: No sound server (PulseAudio or PipeWire) is running.");
    // A second check clears the first answer until its own comes.
    model->checkSpeech();
    EXPECT_EQ(model->speechCheckResult(), "");
    speechAnswer("Microphone and speech recognition are ready.");
    EXPECT_EQ(model->speechCheckResult(), "Microphone and speech recognition are ready.");
}

// The login page: the session's state as it shows, then the user's choice.
struct LoginPageCase {
    std::string name;
    LoginItemStatus session;
    bool engine;
    bool shown;
    // After switching to the opposite.
    LoginItemStatus sessionAfter;
    std::optional<bool> storedAfter;
};

TEST_F(OnboardingTest, TheLoginPageShowsTheAutostartStateAndWritesTheEntryAndTheStore) {
    const std::vector<LoginPageCase> cases{
        {"registered, turned off", LoginItemStatus::enabled, true, true,
         LoginItemStatus::notRegistered, false},
        {"not registered, turned on", LoginItemStatus::notRegistered, true, false,
         LoginItemStatus::enabled, true},
        {"no engine: the entry only", LoginItemStatus::notRegistered, false, false,
         LoginItemStatus::enabled, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loginItems.setStatus(c.session);
        if (!engine) startEngine({});
        // Without an engine the store starts where no write of the page would leave it.
        engine->dataStore.edit(
            [&](DataStore& store) { store.preferences->launchAtStartup = c.engine; });
        auto model = make({}, c.engine);
        goTo(*model, OnboardingModel::login);
        EXPECT_EQ(model->launchAtLogin(), c.shown);
        if (c.engine) {
            EXPECT_EQ(engine->dataStore->preferences->launchAtStartup, c.shown);
        }

        const bool before = engine->dataStore->preferences->launchAtStartup;
        model->setLaunchAtLogin(!c.shown);
        EXPECT_EQ(model->launchAtLogin(), !c.shown);
        EXPECT_EQ(loginItems.status(), c.sessionAfter);
        EXPECT_EQ(engine->dataStore->preferences->launchAtStartup, c.storedAfter.value_or(before));
    }
}

TEST_F(OnboardingTest, TheEditorOffersItOnceAndStoresTheFlagAsItShows) {
    startEngine({});
    withOnboarding.emplace(dependencies());
    view = makeViewModel();
    view->appeared();
    auto& first = *view;
    ASSERT_NE(first.onboarding(), nullptr);
    EXPECT_TRUE(first.onboarding()->isPresented());
    EXPECT_EQ(defaults.value(AppPreferenceKeys::hasCompletedOnboarding), true)
        << "stored at once, before the user finished it";
    EXPECT_EQ(first.onboarding()->importLine(), "") << "nothing was migrated";
    first.appeared();
    const auto* offered = first.onboarding();
    EXPECT_EQ(first.onboarding(), offered) << "not offered twice";

    // The next launch: the same profile, a new window.
    view.reset();
    view = makeViewModel();
    view->appeared();
    EXPECT_EQ(view->onboarding(), nullptr);
}

}  // namespace
}  // namespace qivra::editor
