#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <variant>

#include "editor/preferences/PreferencesViewModel.h"
#include "editor/shell/AppVersion.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/Manual.h"
#include "editor/shell/SettingsWindowRouter.h"
#include "editor/support/SupportReportRequest.h"
#include "engine/ReportRetention.h"
#include "platform/log/SystemLog.h"
#include "platform/sim/SimAppWindows.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimSettingsOpener.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::editor {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// The Preferences window's view model on a real engine with simulated
// seams, its route in the simulated user defaults.
class PreferencesWindowTest : public testing::QtEngineSession {
protected:
    PreferencesViewModel& open(const DataStore& store = {}) {
        startEngine(store);
        prefs = std::make_unique<PreferencesViewModel>(PreferencesViewModel::Dependencies{
            engine, defaults, loop, workspace, manual, loginItems});
        return *prefs;
    }
    std::optional<Json> storedRoute() const {
        return defaults.value(AppPreferenceKeys::selectedPreferencesTab);
    }
    QString marked() const {
        const int index = prefs->markedSegment();
        return index < 0 ? QString() : prefs->segments().at(index);
    }
    int primaryIndex(const QString& title) const {
        const auto tabs = prefs->primaryTabs();
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i].toMap()["title"].toString() == title) return i;
        ADD_FAILURE() << "no tab " << title.toStdString();
        return -1;
    }
    const Preferences& stored() const { return *engine->dataStore->preferences; }
    std::string storedDocument() const {
        return platform::readWholeFile(root / "data" / "qivra-pro" / "store" / "DataStore.json")
            .value_or("");
    }

    platform::SimLoginItems loginItems;
    std::unique_ptr<PreferencesViewModel> prefs;
};

// A stored route, the clicks that follow ("Palettes" in the top bar,
// "/Audio" in the sub-tab bar), and what shows and stays stored then.
struct RouteCase {
    std::optional<Json> stored;
    std::vector<QString> clicks;
    QString pane;
    QString marked;
    std::optional<Json> storedAfter;
};

TEST_F(PreferencesWindowTest, TheStoredRouteChoosesThePaneAndOnlyClicksWriteIt) {
    const std::vector<RouteCase> cases{
        {std::nullopt, {}, "general", "General", std::nullopt},
        {-1, {}, "general", "General", -1},
        {14, {}, "general", "General", 14},
        {"3", {}, "general", "General", "3"},
        {Json::array({3}), {}, "general", "General", Json::array({3})},
        {3, {"General"}, "menus", "Menus", 3},
        {3, {"Palettes", "General"}, "general", "General", 0},
        {5, {"Speech"}, "audio", "Audio", 5},
        {10, {"Speech"}, "speech", "Speech", 6},
        {12, {}, "speech", "", 12},
        {13, {}, "speech", "", 13},
        {12, {"/Audio"}, "audio", "Audio", 5},
        {13, {"/Speech"}, "speech", "Speech", 6},
        {-1, {"/Commands"}, "commands", "Commands", 1},
        {4, {}, "palettes", "", 4},
        {0, {"About"}, "about", "", 10},
        {0, {"AI Coach"}, "coach", "", 7},
        {0, {"Permissions"}, "permissions", "", 11},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->dump() : "none");
        c.stored ? defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, *c.stored)
                 : defaults.remove(AppPreferenceKeys::selectedPreferencesTab);
        for (const auto& click : c.clicks) {
            if (click.startsWith('/'))
                prefs->chooseSegment(prefs->segments().indexOf(click.mid(1)));
            else
                prefs->choosePrimaryTab(primaryIndex(click));
        }
        EXPECT_EQ(prefs->pane(), c.pane);
        EXPECT_EQ(marked(), c.marked);
        EXPECT_EQ(storedRoute(), c.storedAfter);
    }
}

TEST_F(PreferencesWindowTest, HelpOpensTheChapterOfThePrimaryTab) {
    open();
    const std::vector<std::pair<int, std::string_view>> cases{
        {2, "15-preferences--settings"},
        {0, "15-preferences--settings"},
        {4, "12-floating-palettes"},
        {5, "19-speech--voice-control"},
        {11, "4-permissions--security"},
        {7, "16-ai-coach"},
        {10, ""},
    };
    const std::string start = manual.address();
    for (const auto& [route, chapter] : cases) {
        defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, route);
        prefs->openHelp();
        ASSERT_FALSE(workspace.openedURLs().empty());
        EXPECT_EQ(workspace.openedURLs().back(),
                  chapter.empty() ? start : start + "#" + std::string(chapter))
            << route;
    }
}

// Check Now asks for the update check the application answers (how this copy
// was installed and how to update it); About links to no home page the
// project does not have.
TEST_F(PreferencesWindowTest, CheckNowAsksForTheUpdateCheckAndAboutOpensNoPage) {
    startEngine({});
    PreferencesViewModel::Dependencies dependencies{engine,    defaults, loop,
                                                    workspace, manual,   loginItems};
    dependencies.notifications = &notifications;
    prefs = std::make_unique<PreferencesViewModel>(std::move(dependencies));
    int checks = 0;
    const auto watch = notifications.observe(EditorNotifications::checkForUpdatesRequested,
                                             [&](const auto&) { ++checks; });
    prefs->checkForUpdates();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(prefs->homePage(), QString());
    prefs->openHomePage();
    EXPECT_TRUE(workspace.openedURLs().empty());
}

TEST_F(PreferencesWindowTest, ARouteWrittenAnywhereSwitchesTheOpenWindow) {
    open();
    QSignalSpy switched(prefs.get(), &PreferencesViewModel::routeChanged);
    platform::SimAppWindows windows;
    SettingsWindowRouter router(defaults, windows);
    int opened = 0;
    router.install([&](PreferencesTab) { ++opened; });
    router.open(PreferencesTab::audio);
    EXPECT_EQ(prefs->pane(), "audio");
    EXPECT_EQ(marked(), "Audio");
    EXPECT_EQ(switched.count(), 1) << "a write on the main thread tells the window at once";
    EXPECT_EQ(opened, 1);

    std::thread([this] { defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, 4); }).join();
    EXPECT_EQ(switched.count(), 1) << "another thread's write waits for the main queue";
    loop.runUntilIdle();
    EXPECT_EQ(switched.count(), 2);
    EXPECT_EQ(prefs->pane(), "palettes");

    defaults.setValue("qvSomethingElse", 1);
    prefs.reset();
    defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, 0);  // nobody left to tell
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(PreferencesWindowTest, WithoutAnOpenerTheRouteWaitsForTheNextWindow) {
    startEngine({});
    platform::SimAppWindows windows;
    SettingsWindowRouter router(defaults, windows);
    router.open(PreferencesTab::audio);
    EXPECT_EQ(windows.activationPolicy(), platform::ActivationPolicy::Regular);
    prefs = std::make_unique<PreferencesViewModel>(
        PreferencesViewModel::Dependencies{engine, defaults, loop, workspace, manual, loginItems});
    EXPECT_EQ(prefs->pane(), "audio");
}

TEST_F(PreferencesWindowTest, TheFooterAndAboutShowTheProjectVersion) {
    open();
    EXPECT_EQ(prefs->aboutVersion(), "Version " QIVRA_TEST_PROJECT_VERSION);
    EXPECT_EQ(prefs->appVersionLabel().toStdString(), appVersionLabel());
    EXPECT_EQ(versionLabel("3.2.1", "415"), "v. 3.2.1 (415)");
    EXPECT_EQ(versionLabel("3.2.1", ""), "v. 3.2.1");
}

TEST_F(PreferencesWindowTest, APaneEditChangesTheStoreAtOnceAndTheFileAtTheNextSave) {
    open();
    loop.runUntilIdle();
    const std::string before = storedDocument();
    QSignalSpy redrawn(prefs->commands(), &PrefsPaneModel::changed);
    prefs->commands()->setFlag("suggestNameNew", false);
    prefs->commands()->setFlag("launchAtStartup", true);  // not the pane's: ignored
    EXPECT_FALSE(stored().suggestNameNew);
    EXPECT_FALSE(stored().launchAtStartup);
    EXPECT_EQ(redrawn.count(), 1) << "the pane follows the store";
    EXPECT_EQ(prefs->commands()->values().value("suggestNameNew"), QVariant(false));
    loop.runUntilIdle();
    EXPECT_EQ(storedDocument(), before) << "no save of its own";
    engine->commitPendingEditsAndPersist();
    loop.runUntilIdle();
    EXPECT_FALSE(DataStore::decodeDocument(storedDocument()).preferences->suggestNameNew);
}

// A change of the store reaches the panes that show what it changed, and
// only those; their values follow.
TEST_F(PreferencesWindowTest, EachPaneHearsOfTheChangesToWhatItShows) {
    open();
    loop.runUntilIdle();
    const struct {
        const char* change;
        std::function<void(DataStore&)> edit;
        std::set<std::string> heard;
    } cases[] = {
        {"a name suggestion",
         [](DataStore& s) { s.preferences->suggestNameNew = false; },
         {"commands"}},
        {"window animation",
         [](DataStore& s) { s.preferences->dontAnimateWindow = false; },
         {"general"}},
        {"days to save", [](DataStore& s) { s.preferences->daysSaveReport = 3; }, {"general"}},
        {"shortcut repetition",
         [](DataStore& s) { s.preferences->defaultShortcutRepeatCount = 3; },
         {"shortcuts"}},
        {"command timeout",
         [](DataStore& s) { s.preferences->defaultCommandTimeout = 4; },
         {"shortcuts"}},
        {"menus in the tray",
         [](DataStore& s) { s.preferences->setMenuDisplayedInBar(false); },
         {"menus"}},
        {"palette place",
         [](DataStore& s) { s.preferences->paletteLocation = "5,6"; },
         {"palettes"}},
        {"palette delay",
         [](DataStore& s) { s.preferences->paletteDeactivatedDelay = 2; },
         {"palettes"}},
        {"sound and the active palette's look",
         [](DataStore& s) {
             s.preferences->soundEnabled = true;
             s.preferences->paletteShowActive = false;
         },
         {"general", "palettes"}},
        {"a voice no pane shows", [](DataStore& s) { s.preferences->speechVoice = "Alex"; }, {}},
        {"a shortcut",
         [](DataStore& s) {
             s.shortcuts.push_back(Shortcut{.id = s.nextShortcut(), .name = "New"});
         },
         {}},
        {"the same settings in a block of their own",
         [](DataStore& s) { s.preferences = Preferences(*std::as_const(s.preferences)); },
         {}},
    };
    const std::map<std::string, PrefsPaneModel*> panes{{"general", prefs->general()},
                                                       {"commands", prefs->commands()},
                                                       {"shortcuts", prefs->shortcuts()},
                                                       {"menus", prefs->menus()},
                                                       {"palettes", prefs->palettes()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [name, pane] : panes)
            spies[name] = std::make_unique<QSignalSpy>(pane, &PrefsPaneModel::changed);
        engine->dataStore.edit(c.edit);
        std::set<std::string> heard;
        for (const auto& [name, spy] : spies)
            if (spy->count() > 0) heard.insert(name);
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_EQ(prefs->general()->values().value("dontAnimateWindow"), QVariant(false));
    EXPECT_EQ(prefs->general()->values().value("soundEnabled"), QVariant(true));
    EXPECT_EQ(prefs->general()->daysText(), "3");
    EXPECT_EQ(prefs->menus()->values().value("menuImageInBar"), QVariant(false));
    EXPECT_EQ(prefs->palettes()->locationX(), "5");
    EXPECT_EQ(prefs->shortcuts()->shortcutSummary(), "Run 3 times");
}

// A pane's values map, as handed out, keeps what it held while later edits
// change the pane's own: some copies are still held at the next edit,
// others are gone by then.
TEST_F(PreferencesWindowTest, ValuesHandedOutKeepWhatTheyHeld) {
    open();
    loop.runUntilIdle();
    GeneralPrefsModel& general = *prefs->general();
    const QVariant sound = general.values().value("soundEnabled");
    const struct {
        bool on;
        bool kept;
    } steps[] = {{true, false},  {false, true}, {true, true},  {true, false},
                 {false, false}, {true, true},  {false, false}};
    std::vector<std::pair<bool, QVariantMap>> kept;
    for (const auto& step : steps) {
        general.setFlag("dontAnimateWindow", step.on);
        const QVariantMap now = general.values();
        EXPECT_EQ(now.value("dontAnimateWindow"), QVariant(step.on));
        EXPECT_EQ(now.value("soundEnabled"), sound);
        if (step.kept) kept.emplace_back(step.on, now);
    }
    for (const auto& [on, values] : kept) {
        EXPECT_EQ(values.value("dontAnimateWindow"), QVariant(on));
        EXPECT_EQ(values.value("soundEnabled"), sound);
    }
}

// A pane's edit of one field is compared in that field alone; a change of
// another setting that an observer of the store makes as it hears of that
// edit still reaches the panes that show it.
TEST_F(PreferencesWindowTest, APaneEditAndTheChangeItSetsOffAreBothHeard) {
    open();
    loop.runUntilIdle();
    engine->dataStore.edit([](DataStore& s) {
        s.preferences->dontAnimateWindow = true;
        s.preferences->paletteShowActive = true;
    });
    const auto follower = engine->dataStore.stream().subscribe([&](const DataStore& store) {
        if (!store.preferences->dontAnimateWindow && store.preferences->paletteShowActive)
            engine->dataStore.edit([](DataStore& s) { s.preferences->paletteShowActive = false; });
    });
    QSignalSpy general(prefs->general(), &PrefsPaneModel::changed);
    QSignalSpy palettes(prefs->palettes(), &PrefsPaneModel::changed);
    QSignalSpy commands(prefs->commands(), &PrefsPaneModel::changed);
    prefs->general()->setFlag("dontAnimateWindow", false);
    engine->dataStore.stream().unsubscribe(follower);
    EXPECT_EQ(general.count(), 1);
    EXPECT_EQ(palettes.count(), 1);
    EXPECT_EQ(commands.count(), 0);
    EXPECT_EQ(prefs->general()->values().value("dontAnimateWindow"), QVariant(false));
    EXPECT_EQ(prefs->palettes()->values().value("paletteShowActive"), QVariant(false));
    EXPECT_FALSE(engine->dataStoreSnapshot()->preferences->paletteShowActive);
}

// What the session has, what the store says, what the user does, and what
// follows.
struct LoginCase {
    std::string name;
    bool registered;
    bool launchAtStartup;
    std::optional<bool> toggle;  // none: the page only appears
    std::optional<std::string> failure;
    bool switchAfter;
    int registers;
    int unregisters;
    bool alert;
};

TEST_F(PreferencesWindowTest, TheLoginSwitchFollowsTheSessionAndChangesIt) {
    const std::vector<LoginCase> cases{
        {"page appears, stored on, no entry", false, true, std::nullopt, std::nullopt, false, 0, 0,
         false},
        {"page appears, entry, stored off", true, false, std::nullopt, std::nullopt, true, 0, 0,
         false},
        {"switch on", false, false, true, std::nullopt, true, 1, 0, false},
        {"switch off", true, true, false, std::nullopt, false, 0, 1, false},
        {"folder not writable", false, false, true, "Permission denied", false, 1, 0, true},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SystemLogCapture log;
        loginItems = {};
        loginItems.setStatus(c.registered ? platform::LoginItemStatus::enabled
                                          : platform::LoginItemStatus::notRegistered);
        loginItems.failWith(c.failure);
        engine->dataStore.edit(
            [&](DataStore& s) { s.preferences->launchAtStartup = c.launchAtStartup; });
        while (prefs->alerts()->visible())
            prefs->alerts()->answer(0);
        prefs->general()->appeared();
        if (c.toggle) prefs->general()->setLaunchAtStartup(*c.toggle);
        EXPECT_EQ(stored().launchAtStartup, c.switchAfter);
        EXPECT_EQ(prefs->general()->values()["launchAtStartup"].toBool(), c.switchAfter);
        EXPECT_EQ(loginItems.registerCalls, c.registers);
        EXPECT_EQ(loginItems.unregisterCalls, c.unregisters);
        EXPECT_EQ(prefs->alerts()->visible(), c.alert);
        if (c.alert) {
            EXPECT_EQ(prefs->alerts()->title(), "Could Not Change Login Item");
            EXPECT_EQ(prefs->alerts()->message(),
                      "Qivra Pro could not write its autostart entry (Permission denied).");
            EXPECT_EQ(log.count("Launch at login failed: Permission denied"), 1u);
        } else {
            EXPECT_EQ(log.count("Launch at login failed"), 0u);
        }
    }
}

// The General page takes the session's start-at-login state as it comes on
// screen: when the window opens on it and when a click shows it, never
// while another pane shows.
TEST_F(PreferencesWindowTest, TheGeneralPageTakesTheLoginStateWhenItShows) {
    struct ShowCase {
        std::optional<int> route;
        bool mirroredAtOpen;
    };
    const std::vector<ShowCase> cases{{std::nullopt, true}, {0, true}, {4, false}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.value_or(-1));
        prefs.reset();
        loginItems = {};
        loginItems.setStatus(platform::LoginItemStatus::enabled);
        if (c.route) defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, *c.route);
        startEngine({});
        engine->dataStore.edit([](DataStore& s) { s.preferences->launchAtStartup = false; });
        prefs = std::make_unique<PreferencesViewModel>(PreferencesViewModel::Dependencies{
            engine, defaults, loop, workspace, manual, loginItems});
        EXPECT_EQ(stored().launchAtStartup, c.mirroredAtOpen);
        prefs->choosePrimaryTab(primaryIndex("General"));
        if (prefs->currentPane() != PreferencesPane::general) prefs->chooseSegment(0);
        loop.runUntilIdle();
        ASSERT_EQ(prefs->pane(), "general");
        EXPECT_TRUE(stored().launchAtStartup);
        EXPECT_EQ(loginItems.registerCalls, 0);
    }
}

TEST_F(PreferencesWindowTest, SoundOffKeepsTheTinkSettingAndTheUpdateSwitchOnlyShows) {
    open();
    auto& general = *prefs->general();
    general.setFlag("soundEnabled", true);
    general.setFlag("soundFeedback", true);
    general.setFlag("soundEnabled", false);
    EXPECT_TRUE(stored().soundFeedback);
    EXPECT_TRUE(general.values()["checkForUpdates"].toBool());
    general.setShowGuideSigns(true);
    general.setOpenEditorAtLaunch(true);
    EXPECT_TRUE(defaults.boolValue(AppPreferenceKeys::showGuideSignsInEditor));
    EXPECT_TRUE(defaults.boolValue(AppPreferenceKeys::openEditorAtLaunch));
    EXPECT_FALSE(defaults.value(AppPreferenceKeys::keepInDockAndAppSwitcher).has_value());
}

TEST_F(PreferencesWindowTest, DaysToSaveKeepOrPruneTheActivityLogAtOnce) {
    open();
    engine->appendLog("Old", "eight days ago", false, false);
    loop.runUntilIdle();
    loop.advanceBy(std::chrono::hours(24 * 8));
    engine->appendLog("New", "today", false, false);
    loop.runUntilIdle();
    const auto logged = [&](const std::string& message) {
        const auto& entries = *engine->executionLog();
        return std::count_if(entries.begin(), entries.end(),
                             [&](const LogEntry& entry) { return entry.message == message; });
    };
    struct Case {
        QString typed;
        std::int64_t stored;
        std::size_t kept;
    };
    const std::vector<Case> cases{
        {"0", 0, 1},
        {"-3", -3, 1},
        {"4294967303", 4294967303, 1},
        {"99999999999999999999", 4294967303, 1},  // past the stored integer: not written
        {"eight", 4294967303, 1},
        {"7", 7, 0},
    };
    for (const auto& c : cases) {
        prefs->general()->commitDays(c.typed);
        loop.runUntilIdle();
        EXPECT_EQ(stored().daysSaveReport, c.stored) << c.typed.toStdString();
        EXPECT_EQ(logged("eight days ago"), static_cast<long>(c.kept)) << c.typed.toStdString();
        EXPECT_EQ(logged("today"), 1) << c.typed.toStdString();
    }
    EXPECT_EQ(retentionDaysFor(4294967303), maxRetentionDays);
    EXPECT_EQ(retentionDaysFor(-3), 0);
}

TEST_F(PreferencesWindowTest, TheMenubarSwitchTakesIconAndNameAlongWhenOff) {
    open();
    auto& menus = *prefs->menus();
    int writes = 0;
    const auto subscription = engine->dataStore.stream().subscribe([&](const auto&) { ++writes; });
    menus.setDisplayedInBar(false);
    EXPECT_EQ(writes, 1) << "one write";
    EXPECT_FALSE(stored().menuInBar || stored().menuImageInBar || stored().menuNameInBar);
    menus.setDisplayedInBar(true);
    EXPECT_TRUE(stored().menuInBar);
    EXPECT_FALSE(stored().menuImageInBar || stored().menuNameInBar);
    engine->dataStore.stream().unsubscribe(subscription);
    menus.setDisplayedInBar(false);
    DataStore edited = engine->dataStore.value();
    const auto menu = edited.makeMenu("New Menu", {});
    EXPECT_FALSE(menu.inBar || menu.imageInBar || menu.nameInBar);
    EXPECT_TRUE(menu.imageIsTemplate);
}

TEST_F(PreferencesWindowTest, PaletteFieldsReadTheLocaleAndLeaveWhatTheyCannotRead) {
    open();
    auto& palettes = *prefs->palettes();
    EXPECT_EQ(palettes.locationX(), "32");
    palettes.commitLocationX("100");
    EXPECT_EQ(stored().paletteLocation, "100,32");
    engine->dataStore.edit([](DataStore& s) { s.preferences->paletteLocation = "250,40"; });
    EXPECT_EQ(palettes.locationY(), "40");
    palettes.commitLocationY("60");
    EXPECT_EQ(stored().paletteLocation, "250,60");
    palettes.commitLocationY("sixty");
    EXPECT_EQ(stored().paletteLocation, "250,60");

    palettes.setInteger("paletteOutsideTransparency", 37);
    EXPECT_EQ(palettes.transparencyLabel(), "37 %");
    palettes.setInteger("paletteItemsImageSize", 128);
    EXPECT_EQ(palettes.imageSizeLabel(), "128 Pt");

    engine->dataStore.edit([](DataStore& s) {
        s.preferences->paletteLocationOrigin = 9;
        s.preferences->paletteItemsType = -1;
    });
    EXPECT_EQ(palettes.originIndex(), -1);
    EXPECT_EQ(palettes.typeIndex(), -1);
    EXPECT_EQ(stored().paletteLocationOrigin, 9) << "nothing rewritten";
    palettes.chooseOrigin(2);
    EXPECT_EQ(stored().paletteLocationOrigin, 2);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    palettes.commitDelay("0,25");
    EXPECT_FLOAT_EQ(stored().paletteDeactivatedDelay, 0.25f);
    QLocale::setDefault(QLocale::c());
}

struct SummaryCase {
    std::string name;
    std::function<void(Preferences&)> set;
    std::string shortcut;
    std::string repetition;
    std::string result;
};

TEST_F(PreferencesWindowTest, SummariesSayWhatNewShortcutsAndCommandsBeginWith) {
    open();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // still a point
    const std::string defaultResult =
        "Wait 999.0 seconds - Success: continue - Failure: ask what to do";
    const std::vector<SummaryCase> cases{
        {"a new engine's defaults", [](Preferences&) {}, "Run one time", "Run one time",
         defaultResult},
        {"3 and 0.5",
         [](Preferences& p) {
             p.defaultShortcutRepeatCount = 3;
             p.defaultShortcutPause = 0.5;
         },
         "Run 3 times, pause 0.5 s", "Run one time", defaultResult},
        {"until stopped and 2",
         [](Preferences& p) {
             p.defaultShortcutUntilStopped = true;
             p.defaultShortcutPause = 2;
         },
         "Run until stopped, pause 2.0 s", "Run one time", defaultResult},
        {"0.04", [](Preferences& p) { p.defaultShortcutPause = 0.04; }, "Run one time, pause 0.0 s",
         "Run one time", defaultResult},
        {"count 0", [](Preferences& p) { p.defaultShortcutRepeatCount = 0; }, "Run one time",
         "Run one time", defaultResult},
        {"command -1 and 4", [](Preferences& p) { p.defaultCommandRepeatCount = -1; },
         "Run one time", "Run until stopped", defaultResult},
        {"command 4", [](Preferences& p) { p.defaultCommandRepeatCount = 4; }, "Run one time",
         "Run 4 times", defaultResult},
        {"timeout -5, success and failure 9",
         [](Preferences& p) {
             p.defaultCommandTimeout = -5;
             p.defaultCommandOnSuccess = 9;
             p.defaultCommandOnFailure = 9;
         },
         "Run one time", "Run one time",
         "Wait 0.0 seconds - Success: continue - Failure: ask what to do"},
        {"log and stop, message and continue",
         [](Preferences& p) {
             p.defaultCommandOnSuccess = 4;
             p.defaultCommandOnFailure = 2;
         },
         "Run one time", "Run one time",
         "Wait 999.0 seconds - Success: log and stop - Failure: message and continue"},
    };
    const Preferences start = stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->dataStore.edit([&](DataStore& s) {
            s.preferences = start;
            c.set(*s.preferences);
        });
        EXPECT_EQ(prefs->shortcuts()->shortcutSummary().toStdString(), c.shortcut);
        EXPECT_EQ(prefs->shortcuts()->commandRepetition().toStdString(), c.repetition);
        EXPECT_EQ(prefs->shortcuts()->commandResult().toStdString(), c.result);
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(PreferencesWindowTest, TheRepetitionSheetLoadsOnOpeningAndWritesOnlyOnOK) {
    open();
    auto& pane = *prefs->shortcuts();
    engine->dataStore.edit([](DataStore& s) { s.preferences->defaultShortcutRepeatCount = 0; });
    pane.openShortcutDefaults();
    auto* sheet = pane.openedRepetitionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->repeatMode(), 1);
    EXPECT_EQ(sheet->countText(), "1");

    sheet->setRepeatMode(2);
    sheet->commitCount("5");
    sheet->commitPause("-2");
    sheet->ok();
    EXPECT_EQ(pane.openedRepetitionSheet(), nullptr);
    EXPECT_TRUE(stored().defaultShortcutUntilStopped);
    EXPECT_EQ(stored().defaultShortcutRepeatCount, 5);
    EXPECT_EQ(stored().defaultShortcutPause, 0.0);

    pane.openShortcutDefaults();
    sheet = pane.openedRepetitionSheet();
    EXPECT_EQ(sheet->repeatMode(), 2);
    EXPECT_EQ(sheet->countText(), "5");
    sheet->setRepeatMode(1);
    sheet->commitCount("9");
    sheet->cancel();
    EXPECT_TRUE(stored().defaultShortcutUntilStopped) << "Cancel writes nothing";
    EXPECT_EQ(stored().defaultShortcutRepeatCount, 5);
}

TEST_F(PreferencesWindowTest, TheCommandSheetWritesAllFiveAndMarksTheResultCodes) {
    open();
    auto& pane = *prefs->shortcuts();
    defaults.remove(QVEngine::resultCodesKey);
    engine->dataStore.edit([](DataStore& s) {
        s.preferences->defaultCommandRepeatCount = -1;
        s.preferences->defaultCommandOnFailure = 9;
        s.preferences->defaultCommandTimeout = 0.1;
    });
    pane.openCommandDefaults();
    auto* sheet = pane.openedCommandSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->repeatMode(), 2);
    EXPECT_EQ(sheet->countText(), "1");
    EXPECT_EQ(sheet->property("onFailure").toInt(), 6);
    EXPECT_EQ(sheet->resultChoices().at(6), "Ask what to do");
    sheet->cancel();
    EXPECT_FALSE(defaults.value(QVEngine::resultCodesKey).has_value()) << "Cancel leaves the flag";
    EXPECT_EQ(stored().defaultCommandOnFailure, 9);

    pane.openCommandDefaults();
    pane.openedCommandSheet()->ok();
    EXPECT_EQ(stored().defaultCommandRepeatCount, -1);
    EXPECT_EQ(stored().defaultCommandOnFailure, 6);
    EXPECT_EQ(stored().defaultCommandOnSuccess, 0);
    EXPECT_EQ(stored().defaultCommandTimeout, 0.10000000149011612) << "unedited, as loaded";
    EXPECT_TRUE(defaults.boolValue(QVEngine::resultCodesKey));

    pane.openCommandDefaults();
    sheet = pane.openedCommandSheet();
    sheet->setRepeatMode(2);
    sheet->commitCount("7");
    sheet->ok();
    EXPECT_EQ(stored().defaultCommandRepeatCount, -1) << "until stopped keeps no count";
    pane.openCommandDefaults();
    EXPECT_EQ(pane.openedCommandSheet()->countText(), "1");
}

// The support-report command, with the Preferences window closed, open on
// General or open on another pane: the General pane's sheet opens once and
// the stored request is gone. The window is played as its QML does: made
// by the router's opener, the report button calling `appeared` each time
// the General pane comes on screen.
TEST_F(PreferencesWindowTest, TheSupportReportCommandOpensTheSheetOnce) {
    startEngine({});
    platform::SimAppWindows windows;
    platform::SimFilePanels panels;
    platform::SimFileManager fileManager;
    SettingsWindowRouter router(defaults, windows);
    EXPECT_EQ(PreferencesViewModel({engine, defaults, loop, workspace, manual, loginItems})
                  .supportReport(),
              nullptr)
        << "no report without its seams";

    struct Case {
        const char* name;
        bool windowOpen;
        int route;
        bool givenHandlesRequests;
    };
    const Case cases[] = {{"closed", false, 0, true},
                          {"open on General", true, 0, true},
                          {"open on Menus", true, 3, true},
                          {"closed, seams without requests", false, 3, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        prefs.reset();
        defaults.remove(SupportReportExportModel::pendingKey);
        defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, row.route);
        int openings = 0;
        bool generalShown = false;
        const auto showPane = [&] {
            const bool general = prefs->pane() == "general";
            if (general && !generalShown) prefs->supportReport()->appeared();
            generalShown = general;
        };
        const auto showWindow = [&] {
            if (prefs) return;
            prefs = std::make_unique<PreferencesViewModel>(PreferencesViewModel::Dependencies{
                engine, defaults, loop, workspace, manual, loginItems,
                SupportReportExportModel::Dependencies{
                    engine, defaults, notifications, panels, fileManager, loop,
                    [] { return SupportMachineFacts{}; }, row.givenHandlesRequests}});
            auto* report = prefs->supportReport();
            ASSERT_NE(report, nullptr);
            QObject::connect(report, &SupportReportExportModel::changed,
                             [&, report, shown = false]() mutable {
                                 if (report->sheetShown() && !shown) ++openings;
                                 shown = report->sheetShown();
                             });
            QObject::connect(prefs.get(), &PreferencesViewModel::routeChanged, showPane);
            showPane();
        };
        router.install([&](PreferencesTab) { showWindow(); });
        if (row.windowOpen) showWindow();
        EXPECT_EQ(openings, 0);

        requestSupportReport(defaults, router, notifications);
        loop.runUntilIdle();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->pane(), "general");
        EXPECT_TRUE(prefs->supportReport()->sheetShown());
        EXPECT_EQ(openings, 1);
        EXPECT_FALSE(defaults.value(SupportReportExportModel::pendingKey).has_value());

        // Closed, then General shown again and the request posted again:
        // the request was taken.
        prefs->supportReport()->dismiss();
        prefs->choosePrimaryTab(primaryIndex("Palettes"));
        loop.runUntilIdle();
        prefs->choosePrimaryTab(primaryIndex("General"));
        loop.runUntilIdle();
        notifications.post(SupportReportExportModel::requestedNotification);
        EXPECT_FALSE(prefs->supportReport()->sheetShown());
        EXPECT_EQ(openings, 1);

        // A second command opens it once more.
        requestSupportReport(defaults, router, notifications);
        loop.runUntilIdle();
        EXPECT_EQ(openings, 2);
        prefs.reset();  // before what its connections hold
    }
}

// The Permissions pane reads its rows as it comes on screen, and a request
// under way ends when another pane replaces it.
TEST_F(PreferencesWindowTest, ThePermissionsPaneReadsAsItShowsAndItsRequestsEndAsItGoes) {
    startEngine({});
    int readings = 0;
    int speechChecks = 0;
    std::function<void()> speechAnswer;
    platform::SimFileManager fileManager;
    platform::SimClipboard clipboard{loop};
    platform::SimSettingsOpener settings;
    PermissionHelper helper{{fileManager, clipboard, settings, "/usr/bin/qivra-pro", std::nullopt}};
    std::array<std::function<PermissionReading()>, PermissionsPrefsModel::rowCount> probes;
    for (auto& probe : probes)
        probe = [&readings] {
            ++readings;
            return PermissionReading{false, {}};
        };
    PreferencesViewModel::Dependencies dependencies{engine,    defaults, loop,
                                                    workspace, manual,   loginItems};
    dependencies.permissions.emplace(
        PermissionsPrefsModel::Dependencies{loop, probes, [] {}, [] {},
                                            [&](std::function<void()> done) {
                                                ++speechChecks;
                                                speechAnswer = std::move(done);
                                            },
                                            helper});
    prefs = std::make_unique<PreferencesViewModel>(std::move(dependencies));
    auto& permissions = *prefs->permissions();
    loop.runUntilIdle();
    EXPECT_EQ(readings, 0) << "General shows";

    prefs->choosePrimaryTab(primaryIndex("Permissions"));
    loop.runUntilIdle();
    EXPECT_EQ(readings, 5) << "each row once";
    permissions.requestPermissions();
    loop.runUntilIdle();
    ASSERT_EQ(speechChecks, 1);
    ASSERT_TRUE(permissions.isRequesting());

    prefs->choosePrimaryTab(primaryIndex("General"));
    loop.runUntilIdle();
    EXPECT_FALSE(permissions.isRequesting());
    const int before = readings;
    speechAnswer();
    loop.advanceBy(std::chrono::seconds(20));
    EXPECT_EQ(readings, before) << "nothing read once the pane went";
}

}  // namespace
}  // namespace qivra::editor
