#include "app/QivraAppDelegate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/sim/SimAppWindows.h"
#include "platform/sim/SimDesktopNotifier.h"
#include "platform/sim/SimSessionBus.h"
#include "platform/sim/SimStatusBar.h"
#include "plugins/input-text-scripts/QivraPlugin.h"
#include "tests/engine/EngineRunFixture.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::app {
namespace {

using namespace std::chrono_literals;
using Step = QivraAppDelegate::step;
using EndStep = QivraAppDelegate::endStep;

// Settings that note which keys were written.
class RecordingDefaults final : public platform::UserDefaults {
public:
    std::vector<std::string> written;

protected:
    std::optional<nlohmann::json> storedValue(std::string_view key) const override {
        const auto found = values_.find(std::string(key));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    void storeValue(std::string_view key, const nlohmann::json& value) override {
        written.emplace_back(key);
        values_[std::string(key)] = value;
    }
    void removeValue(std::string_view key) override { values_.erase(std::string(key)); }

private:
    std::map<std::string, nlohmann::json> values_;
};

// A launch on simulated seams around a started engine whose store holds
// "daily report" (1) and a bar menu.
class QivraAppDelegateTest : public testing::EngineRunTest {
protected:
    QivraAppDelegateTest() {
        DataStore store;
        store.actions = {scriptedCommand(10, "Step", "")};
        store.shortcuts = {shortcutOf(1, "daily report", {10})};
        QVMenu bar{EntityID(40), "Tools"};
        bar.inBar = true;
        bar.items = {{MenuItemType::shortcut, true, MenuItemParams::shortcutRef(EntityID(1))},
                     {MenuItemType::separator, true, MenuItemParams::separator()}};
        store.menus = {bar};
        useStore(store);
        defaults.setValue("hasCompletedOnboarding", true);
        editorWindows.openEditorWindowHook = [this] {
            windows.open("Qivra Pro - Editor");
            ++editorsOpened;
        };
        delegate.connectEngine(*engine);
    }
    ~QivraAppDelegateTest() override { loop.runUntilIdle(); }

    void launch() {
        delegate.willFinishLaunching();
        delegate.didFinishLaunching();
    }
    // A second delegate over other settings and windows, without an engine.
    std::unique_ptr<QivraAppDelegate> delegateOver(platform::UserDefaults& settings,
                                                   EditorWindowPolicy& policy) {
        return std::make_unique<QivraAppDelegate>(QivraAppDelegate::Services{
            settings, loop, notifications, bus, statusBar, alerts, notifier, policy, detector,
            [] { return std::shared_ptr<QVEngine>(); }, [] {}, [] {}, [] {},
            [](const std::string&) {}, nullptr});
    }
    int stoppedLines() const {
        int count = 0;
        for (const auto& entry : engine->executionLog().value())
            count += entry.shortcutName == "Engine" && entry.message == "Stopped";
        return count;
    }

    platform::SimBusDaemon daemon;
    platform::SimSessionBus bus{daemon};
    platform::SimStatusBar statusBar;
    platform::SimDesktopNotifier notifier;
    platform::SimAppWindows windows;
    EditorWindowPolicy editorWindows{windows, loop, defaults};
    std::vector<std::string> logged;
    std::vector<std::string> calls;
    int editorsOpened = 0;
    std::weak_ptr<QVEngine> weak = engine;
    QivraAppDelegate delegate{
        {defaults, loop, notifications, bus, statusBar, alerts, notifier, editorWindows, detector,
         [this] { return weak.lock(); }, [this] { calls.push_back("preferences"); },
         [this] { calls.push_back("manual"); },
         [this] {
             calls.push_back("quit loop");
             delegate.willTerminate();  // as the loop's end does
         },
         [this](const std::string& line) { logged.push_back(line); }, nullptr}};
};

TEST_F(QivraAppDelegateTest, ThePhasesKeepTheirOrderAndAPartAddsToAStepInOneLine) {
    EXPECT_EQ(delegate.didFinishSteps().names(),
              (std::vector<std::string>{Step::guidePreferenceObserver,
                                        Step::guideSetupObserver,
                                        Step::dockPreferenceObserver,
                                        Step::lowerStartupHide,
                                        Step::instanceMonitoring,
                                        Step::readOnboarding,
                                        Step::guideOverlay,
                                        Step::explainHotkey,
                                        Step::mcpServices,
                                        Step::menuCleanUp,
                                        Step::cloudMonitoring,
                                        Step::speech,
                                        Step::coachSettings,
                                        Step::speechPluginObserver,
                                        Step::qivraPluginObserver,
                                        Step::statusBarMenus,
                                        Step::launchWindows,
                                        Step::windowCloseObserver,
                                        Step::resignActiveObserver,
                                        Step::editorRequestObserver,
                                        Step::handoffObserver,
                                        Step::trayHostCheck,
                                        Step::idleMemory}));
    EXPECT_EQ(
        delegate.willTerminateSteps().names(),
        (std::vector<std::string>{EndStep::observers, EndStep::mcpServices, EndStep::launchWatch,
                                  EndStep::instanceLock, EndStep::guideOverlay,
                                  EndStep::observation, EndStep::statusItems, EndStep::engine}));
    // The MCP services: approval starts before the bridge and stops after it.
    delegate.didFinishSteps().add(Step::mcpServices, [&] { calls.push_back("approval start"); });
    delegate.didFinishSteps().add(Step::mcpServices, [&] { calls.push_back("bridge start"); });
    delegate.didFinishSteps().add(Step::cloudMonitoring, [&] { calls.push_back("cloud"); });
    delegate.willTerminateSteps().add(EndStep::mcpServices,
                                      [&] { calls.push_back("approval stop"); });
    delegate.willTerminateSteps().addFirst(EndStep::mcpServices,
                                           [&] { calls.push_back("bridge stop"); });
    delegate.willTerminateSteps().add(EndStep::observation, [&] {
        calls.push_back(*engine->isRunning ? "observation, engine running"
                                           : "engine stopped early");
    });
    EXPECT_THROW(delegate.didFinishSteps().add("no such step", [] {}), std::logic_error);
    launch();
    delegate.terminate();
    delegate.terminate();
    delegate.willTerminate();
    EXPECT_EQ(calls, (std::vector<std::string>{"approval start", "bridge start", "cloud",
                                               "quit loop", "bridge stop", "approval stop",
                                               "observation, engine running"}))
        << "one quit, one shutdown";
    EXPECT_FALSE(*engine->isRunning) << "the engine stops last";
}

// The menus' last-run line names the newest run of a shortcut; the engine's
// own entries ("Engine") are no run, and with only those the line is absent.
TEST_F(QivraAppDelegateTest, TheLastRunIsTheNewestRunOfAShortcut) {
    loop.runUntilIdle();
    engine->appendLog("Engine", "Started", false, false);
    loop.runUntilIdle();
    EXPECT_EQ(engineStateOf(engine).lastRun, std::nullopt);
    engine->appendLog("daily report", "Failed", true, false);
    engine->appendLog("Engine", "Stopped", false, false);
    loop.runUntilIdle();
    EXPECT_EQ(engineStateOf(engine).lastRun, std::make_pair(std::string("daily report"), true));
    engine->appendLog("daily report", "Done", false, false);
    loop.runUntilIdle();
    EXPECT_EQ(engineStateOf(engine).lastRun, std::make_pair(std::string("daily report"), false));
}

TEST_F(QivraAppDelegateTest, DefaultsAreRegisteredNeverWritten) {
    RecordingDefaults settings;
    EditorWindowPolicy policy{windows, loop, settings};
    const auto launching = delegateOver(settings, policy);
    launching->willFinishLaunching();
    launching->didFinishLaunching();
    loop.advanceBy(6s);
    EXPECT_EQ(settings.value("qvOpenEditorAtLaunch"), false);
    EXPECT_EQ(settings.stringValue("ttsProvider"), "apple");
    EXPECT_EQ(settings.value("listenOnDevice"), true);
    EXPECT_EQ(settings.integerValue("qvSelectedPreferencesTab"), 0);
    EXPECT_TRUE(settings.written.empty());
}

TEST_F(QivraAppDelegateTest, BeforeOnboardingTheEditorShowsAtLaunchAfterItOnlyWhenAsked) {
    struct Case {
        bool onboarded;
        bool openAtLaunch;
        std::optional<platform::Duration> editorAt;  // the search waits 0.1 s
    };
    for (const Case c : {Case{false, false, 400ms}, Case{false, true, 400ms},
                         Case{true, false, std::nullopt}, Case{true, true, 350ms}}) {
        SCOPED_TRACE(std::to_string(c.onboarded) + std::to_string(c.openAtLaunch));
        RecordingDefaults settings;
        settings.setValue("hasCompletedOnboarding", c.onboarded);
        settings.setValue("qvOpenEditorAtLaunch", c.openAtLaunch);
        platform::SimAppWindows screen;
        EditorWindowPolicy policy{screen, loop, settings};
        int opened = 0;
        policy.openEditorWindowHook = [&] { ++opened; };
        const auto launching = delegateOver(settings, policy);
        launching->willFinishLaunching();
        launching->didFinishLaunching();
        loop.advanceBy(c.editorAt.value_or(1s) - 1ms);
        EXPECT_EQ(opened, 0);
        loop.advanceBy(1ms);
        EXPECT_EQ(opened, c.editorAt ? 1 : 0);
    }
}

TEST_F(QivraAppDelegateTest, TheBarMenusAreWiredAtHalfASecondAndRemovedAtTheEnd) {
    launch();
    loop.advanceBy(499ms);
    EXPECT_TRUE(statusBar.items.empty());
    loop.advanceBy(1ms);
    ASSERT_EQ(statusBar.items.size(), 1u);
    const auto& [id, item] = *statusBar.items.begin();
    EXPECT_EQ(item.tooltip, "Tools");
    EXPECT_EQ(item.symbol, "bolt.fill");
    // A launcher opening the bar menu pops its menu up at the pointer.
    engine->onShowMenus({EntityID(40)});
    ASSERT_EQ(statusBar.popUps.size(), 1u);
    statusBar.popUps[0].front().action();
    loop.advanceBy(1s);
    EXPECT_EQ(scripted->calls, 1);
    delegate.terminate();
    EXPECT_TRUE(statusBar.items.empty());
}

TEST_F(QivraAppDelegateTest, AQuitFromTheTrayStopsTheEngineThenTheShutdownStopsItAgain) {
    launch();
    loop.runUntilIdle();
    const int before = stoppedLines();
    // The tray bolt's Quit: pending edits written, the engine stopped, then
    // the one quit path.
    engine->commitPendingEditsAndPersist();
    engine->stop();
    delegate.terminate();
    loop.runUntilIdle();
    EXPECT_EQ(stoppedLines() - before, 2);
    EXPECT_FALSE(detector.holdsInstanceLock());
}

TEST_F(QivraAppDelegateTest, TheProductControlTableActsOnTheMainThread) {
    launch();
    plugins::QivraPlugin plugin(loop, notifications);
    std::vector<platform::UserInfo> editorRequests;
    auto observer = notifications.observe(
        QivraAppDelegate::openEditorRequested,
        [&](const platform::UserInfo& info) { editorRequests.push_back(info); });
    testing::runOnWorker(loop, [&] {
        return plugin.execute({{"subAction", AnyCodable("runByName")},
                               {"shortcutName", AnyCodable(" Daily Report ")}},
                              {});
    });
    loop.advanceBy(1s);
    EXPECT_EQ(scripted->calls, 1);
    for (const char* command : {"openEditor", "preferences", "report"})
        plugin.execute({{"subAction", AnyCodable(command)}}, {});
    loop.advanceBy(1s);
    EXPECT_EQ(calls, std::vector<std::string>{"preferences"});
    EXPECT_EQ(editorRequests, (std::vector<platform::UserInfo>{{{"auxSection", "log"}}}));
    EXPECT_EQ(editorsOpened, 1) << "the second request finds the first editor";
    notifications.post("qvQivraPluginAction", {{"action", "toggleEngine"}, {"shortcutName", 7}});
    loop.runUntilIdle();
    EXPECT_FALSE(*engine->isRunning) << "a number for the name counts as none";
    notifications.post("qvQivraPluginAction", {{"action", 3}});
    plugin.execute({{"subAction", AnyCodable("quit")}}, {});
    loop.runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"preferences", "quit loop"}));
}

TEST_F(QivraAppDelegateTest, ACopyStartedLaterIsAskedToQuitUntilTheShutdownEndsTheWatch) {
    EXPECT_FALSE(detector.isWatchingLaunches());
    launch();
    EXPECT_TRUE(detector.isWatchingLaunches());
    workspace.launch({"qivra-pro", "Qivra Pro", std::nullopt, 4711});
    loop.advanceBy(200ms);
    EXPECT_EQ(
        workspace.calls(),
        (std::vector<std::string>{"requestQuit 4711", "activate " + std::to_string(::getpid())}));
    EXPECT_EQ(editorsOpened, 1) << "the hand-off brings the editor forward";
    delegate.terminate();
    EXPECT_FALSE(detector.isWatchingLaunches());
    workspace.launch({"qivra-pro", "Qivra Pro", std::nullopt, 4712});
    EXPECT_EQ(workspace.calls().size(), 2u);
}

TEST_F(QivraAppDelegateTest, AHandOffFromAnySenderOnlyRaisesTheEditor) {
    launch();
    platform::SimSessionBus other{daemon};
    other.emitSignal(LegacyAppDetector::busPath, LegacyAppDetector::handoffInterface,
                     LegacyAppDetector::handoffMember);
    loop.advanceBy(200ms);
    EXPECT_EQ(editorsOpened, 1);
    EXPECT_TRUE(*engine->isRunning);
}

TEST_F(QivraAppDelegateTest, WithoutATrayHostTheEditorOpensOnceAndTheLogSaysWhy) {
    statusBar.host = false;
    launch();
    loop.advanceBy(4900ms);
    EXPECT_EQ(editorsOpened, 0);
    loop.advanceBy(300ms);
    EXPECT_EQ(editorsOpened, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("No system tray"), std::string::npos);
    loop.advanceBy(10s);
    EXPECT_EQ(editorsOpened, 1);
    // A tray that starts later still gets the icons: they were never withheld.
    EXPECT_EQ(statusBar.items.size(), 1u);
}

// What start-up used goes back once, after its last deferred step: without
// a tray host the editor has opened by then, and nothing later repeats it.
TEST_F(QivraAppDelegateTest, WhatStartUpUsedGoesBackOnceAfterItsDeferredSteps) {
    statusBar.host = false;
    int released = 0;
    int editorsAtRelease = -1;
    QivraAppDelegate::Services services{defaults,      loop,
                                        notifications, bus,
                                        statusBar,     alerts,
                                        notifier,      editorWindows,
                                        detector,      [] { return std::shared_ptr<QVEngine>(); },
                                        [] {},         [] {},
                                        [] {},         [](const std::string&) {},
                                        nullptr};
    services.releaseIdleMemory = [&] {
        ++released;
        editorsAtRelease = editorsOpened;
    };
    QivraAppDelegate launching(std::move(services));
    launching.willFinishLaunching();
    launching.didFinishLaunching();
    loop.advanceBy(QivraAppDelegate::startupSettled - 1ms);
    EXPECT_EQ(released, 0);
    loop.advanceBy(1ms);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(editorsAtRelease, 1) << "the tray host check ran first";
    loop.advanceBy(10min);
    EXPECT_EQ(released, 1);
}

// A run that fails is told in one notice per failure, never a dialog: two
// failed presses give two notices and no alert. Failed saves and log writes
// each show a warning on a later turn.
TEST_F(QivraAppDelegateTest, FailedRunsGiveANoticeEachAndFailedWritesAWarning) {
    DataStore store = engine->dataStore.value();
    store.actions = {scriptedCommand(10, "Step", "failure:The step failed.")};
    useStore(store);
    for (int press = 0; press < 2; ++press) {
        bool done = false;
        engine->runShortcut(EntityID(1), [&](const ExecutionOutcome&) { done = true; });
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 60s));
        loop.runUntilIdle();
    }
    const platform::DesktopNotice told{"Shortcut \u201Cdaily report\u201D Failed",
                                       "Step: The step failed."};
    EXPECT_EQ(notifier.notices, (std::vector<platform::DesktopNotice>{told, told}));
    EXPECT_TRUE(alerts.shown().empty());

    engine->onPersistFailure(std::runtime_error("Disk full"));
    engine->onActivityLogWriteFailure("No space left on device");
    EXPECT_TRUE(alerts.shown().empty()) << "never inside the engine's call";
    loop.runUntilIdle();
    const auto shown = alerts.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Could Not Save Shortcuts");
    EXPECT_EQ(shown[0].text, "Disk full");
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(shown[1].title, "Could Not Save the Activity Log");
    EXPECT_EQ(shown[1].text.rfind("No space left on device\n\nThe entries are kept", 0), 0u)
        << shown[1].text;
    EXPECT_EQ(notifier.notices.size(), 2u);
}

// The last save fails as the application quits, after its loop has ended:
// no alert holds the quit, also when the loop runs what is left after the
// delegate (and the alerts it would use) has gone.
TEST_F(QivraAppDelegateTest, AWriteFailureAsTheApplicationQuitsShowsNoAlert) {
    delegate.willTerminate();
    engine->onPersistFailure(std::runtime_error("Disk full"));
    loop.runUntilIdle();

    platform::InMemoryUserDefaults settings;
    EditorWindowPolicy policy{windows, loop, settings};
    auto ending = delegateOver(settings, policy);
    ending->connectEngine(*engine);
    engine->onPersistFailure(std::runtime_error("Disk full"));
    engine->onActivityLogWriteFailure("No space left on device");
    ending.reset();
    loop.runUntilIdle();
    EXPECT_TRUE(alerts.shown().empty());
}

}  // namespace
}  // namespace qivra::app
