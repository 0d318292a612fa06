#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <cmath>

#include "editor/launchers/HotkeyGuide.h"
#include "editor/menus/MenuLauncherEntries.h"
#include "editor/menus/ReferenceRows.h"
#include "editor/shell/Manual.h"
#include "engine/TriggerRuntime.h"
#include "models/keys/HotkeyRecordingState.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"
#include "tests/support/LinuxModifiers.h"

namespace qivra::editor {
namespace {

using ModifierFlag::shift;
using testing::alt;
using testing::ctrl;
using testing::super;
constexpr std::int64_t keyK = 40, keyJ = 38;

// One shortcut, "Notes", without launchers; the launcher counter at 40.
DataStore notesStore() {
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Notes"});
    store.nextLauncherID = 40;
    return store;
}

class LauncherSheetsTest : public testing::EditorWindowFixture {
protected:
    LauncherSheetsTest() { testing::ensureGuiApplication(); }
    ShortcutDetailViewModel& notes() {
        view->shortcutList()->select(1);
        return *view->shortcutDetail();
    }
    // Presses `key` with `modifiers` into a recorder, as the window's key
    // events reach it.
    static void record(HotkeyRecorderModel* recorder, int key, Qt::KeyboardModifiers modifiers) {
        recorder->toggleRecording();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    }
    // The launcher the last Add stored, after checking what every Add does
    // against the store `before` it.
    Launcher addedLauncher(ShortcutDetailViewModel& detail, const DataStore& before) {
        const DataStore& store = *engine->dataStore;
        EXPECT_EQ(store.launchers.size(), before.launchers.size() + 1);
        EXPECT_EQ(store.nextLauncherID, before.nextLauncherID + 1);
        const EntityID id(before.nextLauncherID);
        EXPECT_EQ(store.shortcut(EntityID(1))->launchers.back(), (LauncherReference{id, true}));
        EXPECT_FALSE(detail.sheet()->open());
        loop.runUntilIdle();
        // A one-stroke sequence is written in the older form: compare documents.
        EXPECT_EQ(storedStore().encodeDocument(), store.encodeDocument()) << "saved at once";
        return store.launchers.empty() ? Launcher{} : store.launchers.back();
    }
    static void dropClosedSheets() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KeyCodeMap keys{std::make_shared<platform::SimulatedKeyboardLayout>()};
};

TEST_F(LauncherSheetsTest, TheHotkeySheetAddsWhatTheFormHolds) {
    open(notesStore());
    auto& detail = notes();
    const DataStore before = *engine->dataStore;
    detail.addLauncher(0);
    auto* sheet = detail.hotkeySheetModel();
    ASSERT_TRUE(sheet);
    auto* form = sheet->form();
    EXPECT_FALSE(sheet->addEnabled());
    EXPECT_FALSE(form->showAdvancedOptions());
    EXPECT_FALSE(sheet->guideVisible());
    sheet->add();
    EXPECT_EQ(*engine->dataStore, before) << "Add does nothing before keys are recorded";

    record(sheet->recorder(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(form->recordedSummary(), "Ctrl+Alt+K (↓)");
    form->setReleaseOnly(true);
    EXPECT_EQ(form->recordedSummary(), "Ctrl+Alt+K (↑)");
    form->setReleaseOnly(false);

    // Stroke 2 recorded, stroke 3 left empty: only stroke 2 is stored.
    form->setUseSequence(true);
    ASSERT_EQ(form->strokes().size(), 1);
    EXPECT_FALSE(form->canRemoveStrokes());
    record(form->strokeRecorder(0), Qt::Key_J, Qt::MetaModifier | Qt::AltModifier);
    EXPECT_EQ(form->strokeRecorder(0)->displayText(), "Super+Alt+J");
    form->addStroke();
    EXPECT_EQ(form->strokes().size(), 2);
    // A hold typed while the option is off is not stored.
    form->setHoldDurationText("1.2");
    sheet->add();
    const Launcher launcher = addedLauncher(detail, before);
    EXPECT_EQ(launcher.id, EntityID(40));
    HotkeyTrigger expected{.keycode = keyK, .modifiers = ctrl | alt};
    expected.sequenceStrokes = {{keyJ, super | alt}};
    EXPECT_EQ(launcher.trigger, TriggerType(expected));
    EXPECT_FALSE(engine->hotkeyRecording().isRecording());
}

TEST_F(LauncherSheetsTest, TheHotkeyFormsOptionsReachTheTriggerOnlyWhileOn) {
    struct Case {
        const char* what;
        std::function<void(HotkeyTriggerFormModel&)> set;
        std::function<void(HotkeyTrigger&)> expect;
    };
    const std::vector<Case> cases{
        {"sequence on, then off",
         [](HotkeyTriggerFormModel& form) {
             form.setUseSequence(true);
             form.addStroke();
             form.setUseSequence(false);
             form.setUseSequence(true);
             EXPECT_EQ(form.strokes().size(), 2) << "the rows return when ticked";
             form.setUseSequence(false);
         },
         [](HotkeyTrigger&) {}},
        {"hold on at 1.2",
         [](HotkeyTriggerFormModel& form) {
             form.setUseHoldTrigger(true);
             form.setHoldDurationText("1.2");
         },
         [](HotkeyTrigger& trigger) { trigger.holdDuration = 1.2f; }},
        {"release and repeat at once",
         [](HotkeyTriggerFormModel& form) {
             form.setReleaseOnly(true);
             form.setRepeatEnabled(true);
             form.setRepeatDelayText("0.25");
             form.setSequenceTimeoutText("0");
         },
         [](HotkeyTrigger& trigger) {
             trigger.releaseOnly = true;
             trigger.repeatEnabled = true;
             trigger.repeatDelay = 0.25f;
             trigger.sequenceTimeout = 0;
         }},
        {"a delay typed with repeat off",
         [](HotkeyTriggerFormModel& form) { form.setRepeatDelayText("2"); }, [](HotkeyTrigger&) {}},
    };
    open(notesStore());
    for (const auto& test : cases) {
        HotkeyFormValues values{.keycode = keyK, .modifiers = ctrl};
        AlertModel alerts;
        HotkeyTriggerFormModel form(HotkeyTriggerFormModel::bind(values), keys, recorderKeys,
                                    engine->hotkeyRecording(), alerts);
        test.set(form);
        HotkeyTrigger expected{.keycode = keyK, .modifiers = ctrl};
        test.expect(expected);
        EXPECT_EQ(values.trigger(), expected) << test.what;
    }
}

TEST_F(LauncherSheetsTest, StrokeRowsRenumberAndRecordersStopWithTheSheet) {
    open(notesStore());
    auto& detail = notes();
    detail.addLauncher(0);
    auto* sheet = detail.hotkeySheetModel();
    auto* form = sheet->form();
    form->setUseSequence(true);
    form->addStroke();
    form->addStroke();
    record(form->strokeRecorder(2), Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(form->canRemoveStrokes());
    form->removeStroke(0);
    form->removeStroke(0);
    ASSERT_EQ(form->strokes().size(), 1) << "one row, \"Stroke 2\"";
    EXPECT_EQ(sheet->values().additionalStrokes, (std::vector<HotkeyStroke>{{keyJ, ctrl}}))
        << "holding the former third";
    EXPECT_EQ(form->strokeRecorder(0)->displayText(), "Ctrl+J");
    EXPECT_FALSE(form->canRemoveStrokes());
    form->removeStroke(0);
    EXPECT_EQ(form->strokes().size(), 1) << "the last stroke is not removed";

    // A sheet closed while a stroke records: no recording is left.
    form->strokeRecorder(0)->toggleRecording();
    EXPECT_TRUE(engine->hotkeyRecording().isRecording());
    detail.sheet()->dismiss();
    EXPECT_FALSE(engine->hotkeyRecording().isRecording());
}

TEST_F(LauncherSheetsTest, DurationsReadTheLocaleAndRefuseWhatTheStoreCannotHold) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::vector<Case> germanCases{{"0,25", 0.25}, {"1,2", 1.2}, {"-3", -3.0}, {"0", 0.0}};
    for (const auto& test : germanCases)
        EXPECT_EQ(parseDuration(test.text, german), test.value) << test.text;
    EXPECT_EQ(formatDuration(0.25, german), "0,25");
    const QLocale c(QLocale::C);
    const std::vector<Case> refused{{"nan", {}}, {"inf", {}}, {"-inf", {}}, {"1e39", {}},
                                    {"abc", {}}, {"", {}},    {"1,5", {}}};
    for (const auto& test : refused)
        EXPECT_EQ(parseDuration(test.text, c), test.value) << test.text;
    EXPECT_EQ(parseDuration("3e38", c), 3e38);

    // Refused text leaves the value, and the store can still be saved.
    HotkeyFormValues values{.keycode = keyK, .modifiers = ctrl};
    AlertModel alerts;
    open(notesStore());
    HotkeyTriggerFormModel form(HotkeyTriggerFormModel::bind(values), keys, recorderKeys,
                                engine->hotkeyRecording(), alerts);
    form.setSequenceTimeoutText("nan");
    form.setUseHoldTrigger(true);
    form.setHoldDurationText("1e39");
    EXPECT_EQ(values.sequenceTimeout, 0.5);
    EXPECT_EQ(values.holdDuration, 0.5);
    QLocale::setDefault(german);
    form.setSequenceTimeoutText("0,25");
    EXPECT_EQ(form.sequenceTimeoutText(), "0,25");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(values.sequenceTimeout, 0.25);
}

TEST_F(LauncherSheetsTest, TheHotkeySheetFollowsTheGuideForItsShortcut) {
    open(notesStore());
    auto& detail = notes();
    links.activateGuide({EntityID(1), "Keynote", "⌃⌥K"});
    detail.addLauncher(0);
    auto* sheet = detail.hotkeySheetModel();
    ASSERT_TRUE(sheet->guideVisible());
    EXPECT_EQ(sheet->guideBadge()["stepLabel"], "Step 2 of 3");
    EXPECT_EQ(sheet->guideBadge()["remaining"], "1 more step after this");
    EXPECT_EQ(sheet->guideRouteTitle(), "Record The Keys");
    EXPECT_EQ(sheet->guideRouteSegments(), (QStringList{"Recorder", "Super+Alt+K"}));
    EXPECT_EQ(sheet->guideHeadline(), "Choose the hotkey for Launch Keynote.");
    EXPECT_TRUE(sheet->spotlight());
    EXPECT_TRUE(sheet->form()->recorderSpotlight());
    EXPECT_EQ(sheet->recommendedHotkey(), "Super+Alt+K");
    EXPECT_TRUE(sheet->recommendationUsable());
    EXPECT_EQ(sheet->mnemonicHintText(),
              "K stands for Keynote, so it is easier to remember later.");

    sheet->applyRecommendation();
    EXPECT_EQ(sheet->values().keycode, keyK);
    EXPECT_EQ(sheet->values().modifiers, super | alt);
    EXPECT_FALSE(sheet->spotlight());
    EXPECT_FALSE(sheet->form()->recorderSpotlight());
    EXPECT_EQ(sheet->guideRouteTitle(), "Commit This Trigger");
    EXPECT_EQ(sheet->guideRouteSegments(), (QStringList{"Super+Alt+K", "Add"}));
    EXPECT_EQ(sheet->recommendedHotkey(), "Super+Alt+K") << "the block stays";

    // Cleared while open: the card goes, the keys stay.
    links.clearGuide(EntityID(1));
    EXPECT_FALSE(sheet->guideVisible());
    EXPECT_EQ(sheet->recommendedHotkey(), "");
    EXPECT_EQ(sheet->values().keycode, keyK);
    sheet->cancel();
    dropClosedSheets();

    // Another shortcut's guide leaves the plain form.
    links.activateGuide({EntityID(9), "Keynote", "⌃⌥K"});
    detail.addLauncher(0);
    EXPECT_FALSE(detail.hotkeySheetModel()->guideVisible());
    EXPECT_FALSE(detail.hotkeySheetModel()->spotlight());
    detail.hotkeySheetModel()->cancel();
    dropClosedSheets();

    // A shortcut that has launchers is at the final step.
    engine->dataStore.edit([](DataStore& store) {
        store.linkLauncher({store.nextLauncher(), HotkeyTrigger{keyJ, ctrl}}, EntityID(1));
    });
    links.activateGuide({EntityID(1), "Keynote", std::nullopt});
    detail.addLauncher(0);
    EXPECT_EQ(detail.hotkeySheetModel()->guideRouteTitle(), "Final Route");
    EXPECT_EQ(detail.hotkeySheetModel()->guideBadge()["stepLabel"], "Step 3 of 3");
}

TEST_F(LauncherSheetsTest, TheGuidesRouteAndHintReadTheRecommendation) {
    EXPECT_EQ(guideRoute(EditorGuideTarget::hotkeyRecorder, std::nullopt).segments,
              (std::vector<std::string>{"Recorder", "Your hotkey"}));
    EXPECT_EQ(guideRoute(EditorGuideTarget::hotkeyRecorder, "").segments,
              (std::vector<std::string>{"Recorder", ""}));
    EXPECT_EQ(guideRoute(EditorGuideTarget::hotkeyAddButton, std::nullopt).segments,
              (std::vector<std::string>{"Recorded hotkey", "Add"}));
    struct Case {
        const char* app;
        const char* hotkey;
        std::optional<std::string> hint;
    };
    const std::vector<Case> cases{
        {"Keynote", "⌃⌥K", "K stands for Keynote, so it is easier to remember later."},
        {"keynote", "Super+Alt+k", "K stands for keynote, so it is easier to remember later."},
        {" Mail ", "Ctrl+M", "M stands for  Mail , so it is easier to remember later."},
        {"Safari", "⌃⌥K", std::nullopt},
        {"Files", "F5", std::nullopt},
        {"   ", "⌃⌥K", std::nullopt},
        {"Keynote", "", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(mnemonicHint(test.app, test.hotkey), test.hint) << test.app << " " << test.hotkey;

    open(notesStore());
    auto& detail = notes();
    links.activateGuide({EntityID(1), "Keynote", ""});
    detail.addLauncher(0);
    auto* sheet = detail.hotkeySheetModel();
    EXPECT_EQ(sheet->recommendedHotkey(), "") << "an empty recommendation shows no block";
    EXPECT_EQ(sheet->guideRouteSegments(), (QStringList{"Recorder", ""}));
    EXPECT_FALSE(sheet->recommendationUsable());
}

TEST_F(LauncherSheetsTest, TheDateSheetStoresTheChosenSchedule) {
    struct Case {
        const char* what;
        std::function<void(DateTimeTriggerSheetModel&)> set;
        DateTrigger expected;
    };
    using Days = std::vector<std::int64_t>;
    const DateTrigger daily{.overdueAction = DateOverdueAction::ask};
    auto weekly = [](Days days) {
        return DateTrigger{.schedule = DateScheduleType::weekly,
                           .days = std::move(days),
                           .overdueAction = DateOverdueAction::ask};
    };
    const std::vector<Case> cases{
        {"at once", [](auto&) {}, daily},
        {"Fri, Mon",
         [](auto& s) {
             s.toggleWeekday(6);
             s.toggleWeekday(2);
         },
         weekly({2, 6})},
        {"Sun, Sat",
         [](auto& s) {
             s.toggleWeekday(1);
             s.toggleWeekday(7);
         },
         weekly({1, 7})},
        {"31, 1, 15",
         [](auto& s) {
             for (int day : {31, 1, 15})
                 s.toggleMonthDay(day);
         },
         DateTrigger{.schedule = DateScheduleType::monthly,
                     .days = Days{1, 15, 31},
                     .overdueAction = DateOverdueAction::ask}},
        {"Mon twice",
         [](auto& s) {
             s.toggleWeekday(2);
             s.toggleWeekday(2);
         },
         weekly({})},
        {"weekdays, then daily",
         [](auto& s) {
             s.toggleWeekday(3);
             s.setScheduleType(0);
         },
         daily},
        {"days, then weekly",
         [](auto& s) {
             s.toggleMonthDay(3);
             s.setScheduleType(1);
         },
         weekly({})},
        {"25:99 and run anyway",
         [](auto& s) {
             s.setTime("25:99");
             s.setOverdueAction(2);
         },
         DateTrigger{.time = "25:99", .overdueAction = DateOverdueAction::run}},
        {"two spaces, skip",
         [](auto& s) {
             s.setTime("  ");
             s.setOverdueAction(0);
         },
         DateTrigger{.time = "  ", .overdueAction = DateOverdueAction::skip}},
    };
    open(notesStore());
    auto& detail = notes();
    for (const auto& test : cases) {
        const DataStore before = *engine->dataStore;
        detail.addLauncher(1);
        auto* sheet = detail.dateSheetModel();
        ASSERT_TRUE(sheet);
        test.set(*sheet);
        sheet->add();
        EXPECT_EQ(addedLauncher(detail, before).trigger, TriggerType(test.expected)) << test.what;
        dropClosedSheets();
    }
}

TEST_F(LauncherSheetsTest, LauncherSheetsCancelAndRefuseWithoutWriting) {
    open(notesStore());
    auto& detail = notes();
    const DataStore before = *engine->dataStore;
    for (int item = 0; item < 4; ++item) {
        detail.addLauncher(item);
        ASSERT_TRUE(detail.sheet()->open());
        QObject* sheet = item == 0   ? detail.hotkeySheet()
                         : item == 1 ? detail.dateSheet()
                         : item == 2 ? detail.appSheet()
                                     : detail.usbSheet();
        QMetaObject::invokeMethod(sheet, "openHelp");
        EXPECT_EQ(workspace.openedURLs().back(), manual.address(ManualSection::launchers));
        QMetaObject::invokeMethod(sheet, "cancel");
        EXPECT_FALSE(detail.sheet()->open());
        dropClosedSheets();
    }
    EXPECT_EQ(*engine->dataStore, before);
    EXPECT_EQ(workspace.openedURLs().size(), 4u);

    // An empty time disables Add; Return (add) does nothing.
    detail.addLauncher(1);
    detail.dateSheetModel()->setTime("");
    EXPECT_FALSE(detail.dateSheetModel()->addEnabled());
    detail.dateSheetModel()->add();
    EXPECT_TRUE(detail.sheet()->open());
    detail.dateSheetModel()->cancel();
    dropClosedSheets();

    // A full counter: the alert, nothing changed, the sheet still open.
    engine->dataStore.edit([](DataStore& s) { s.nextLauncherID = 4294967295u; });
    const DataStore full = *engine->dataStore;
    detail.addLauncher(1);
    detail.dateSheetModel()->add();
    EXPECT_TRUE(view->alerts()->visible());
    EXPECT_EQ(view->alerts()->title(), "Nothing Was Created");
    EXPECT_EQ(*engine->dataStore, full);
    EXPECT_TRUE(detail.sheet()->open());
}

TEST_F(LauncherSheetsTest, TheApplicationSheetStoresTheEntryAndEvent) {
    open(notesStore());
    auto& detail = notes();
    const DataStore before = *engine->dataStore;
    detail.addLauncher(2);
    auto* sheet = detail.appSheetModel();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->eventType(), 0);
    EXPECT_EQ(sheet->eventNames()[0], "Launches");
    EXPECT_FALSE(sheet->addEnabled());
    sheet->chooseApplication();
    ASSERT_EQ(panels.requests().size(), 1u);
    EXPECT_EQ(panels.requests().back().startFolder, "/usr/share/applications");
    panels.choose("/usr/share/applications/org.gnome.Calculator.desktop");
    EXPECT_EQ(sheet->appName(), "org.gnome.Calculator");
    sheet->chooseApplication();
    panels.cancel();
    EXPECT_EQ(sheet->appPath(), "/usr/share/applications/org.gnome.Calculator.desktop");
    sheet->setEventType(3);
    sheet->add();
    EXPECT_EQ(addedLauncher(detail, before).trigger,
              TriggerType(AppTrigger{AppEventType::deactivate,
                                     "/usr/share/applications/org.gnome.Calculator.desktop"}));
    dropClosedSheets();

    // Spaces are a path too, stored as typed.
    const DataStore second = *engine->dataStore;
    detail.addLauncher(2);
    detail.appSheetModel()->setAppPath("   ");
    ASSERT_TRUE(detail.appSheetModel()->addEnabled());
    detail.appSheetModel()->add();
    EXPECT_EQ(addedLauncher(detail, second).trigger,
              TriggerType(AppTrigger{AppEventType::launch, "   "}));
}

TEST_F(LauncherSheetsTest, UsbIdentifiersAreDecimalOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const std::vector<Case> cases{
        {"1452", 1452},
        {"+1452", 1452},
        {"-3", -3},
        {"0", 0},
        {" 1452", {}},
        {"1452 ", {}},
        {"0x5AC", {}},
        {"5AC", {}},
        {"1,452", {}},
        {"+", {}},
        {"-", {}},
        {"", {}},
        {"+-1", {}},
        {"12345678901234567890", {}},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"١٤٥٢", {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(parseUSBIdentifier(QString::fromUtf8(test.text)), test.value) << test.text;
}

TEST_F(LauncherSheetsTest, TheUsbSheetAddsOnlyIdentifiersThatRead) {
    open(notesStore());
    auto& detail = notes();
    detail.addLauncher(3);
    auto* sheet = detail.usbSheetModel();
    ASSERT_TRUE(sheet);
    sheet->setVendorID("1452");
    EXPECT_FALSE(sheet->addEnabled()) << "both identifiers are needed";
    const DataStore before = *engine->dataStore;
    for (const char* bad : {" 1452", "0x5AC", "1,452", "+", "12345678901234567890"}) {
        sheet->setProductID(bad);
        sheet->add();
        EXPECT_EQ(*engine->dataStore, before) << bad;
        EXPECT_TRUE(detail.sheet()->open()) << bad;
        EXPECT_EQ(sheet->productID(), bad) << "the field keeps its text";
    }
    sheet->setProductID("544");
    sheet->add();
    EXPECT_EQ(addedLauncher(detail, before).trigger,
              TriggerType(USBTrigger{
                  .usbType = USBTriggerType::button, .vendorID = 1452, .productID = 544}));
    dropClosedSheets();

    const DataStore second = *engine->dataStore;
    detail.addLauncher(3);
    sheet = detail.usbSheetModel();
    sheet->setUsbType(1);
    sheet->setVendorID("+1452");
    sheet->setProductID("-3");
    sheet->setProductName("   ");
    sheet->add();
    EXPECT_EQ(addedLauncher(detail, second).trigger,
              TriggerType(USBTrigger{.usbType = USBTriggerType::wheel,
                                     .vendorID = 1452,
                                     .productID = -3,
                                     .productName = "   "}));
}

// USB and calendar launchers never fire on Linux: the menus that offer them,
// the USB sheet and the launcher lists say so, with no version named.
TEST_F(LauncherSheetsTest, LaunchersThatNeverFireSaySoWhereverTheyShow) {
    DataStore store = notesStore();
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = keyK, .modifiers = ctrl}},
                       EntityID(1));
    store.linkLauncher({store.nextLauncher(), USBTrigger{.vendorID = 1452, .productID = 544}},
                       EntityID(1));
    open(store);
    auto& detail = notes();
    EXPECT_EQ(detail.launcherMenuItems().back(), "USB\u2026 (does not fire on Linux)");
    detail.addLauncher(3);
    ASSERT_TRUE(detail.usbSheetModel());
    EXPECT_EQ(detail.usbSheetModel()->linuxNotice(),
              "USB device launchers do not fire on Linux: Qivra Pro does not watch USB devices "
              "here.");
    detail.sheet()->dismiss();
    const auto rows = detail.launchers();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()["detail"].toString(), "");
    EXPECT_EQ(rows[1].toMap()["name"].toString(), "USB Device");
    EXPECT_EQ(rows[1].toMap()["detail"].toString(), "does not fire on Linux");

    // A menu's launcher rows and its add-launcher menu.
    const std::vector<LauncherReference> references{{EntityID(40), true}};
    DataStore calendar;
    calendar.launchers.push_back({EntityID(40), CalendarTriggerType::event});
    EXPECT_EQ(ReferenceRows::launcherRows(references, calendar, keys, std::nullopt)[0]
                  .toMap()["title"]
                  .toString(),
              "Any Event Changed (does not fire on Linux)");
    QStringList submenus;
    for (const auto& row : MenuLauncherEntries::menuModel())
        submenus << row.toMap()["title"].toString();
    EXPECT_TRUE(submenus.contains("Calendar Events (does not fire on Linux)"))
        << submenus.join('|').toStdString();
    EXPECT_TRUE(submenus.contains("System Events"));
}

TEST_F(LauncherSheetsTest, TheEditSheetLoadsAndRebuildsAHotkey) {
    struct Case {
        const char* what;
        HotkeyTrigger stored;
        std::function<void(LauncherEditSheetModel&)> check;
        HotkeyTrigger saved;
    };
    HotkeyTrigger oneStroke{.keycode = keyK, .modifiers = ctrl};
    oneStroke.repeatDelay = 0.8f;  // stored while repeat is off
    HotkeyTrigger legacy{
        .keycode = keyK, .modifiers = ctrl, .secondKeycode = keyJ, .secondModifiers = ctrl};
    HotkeyTrigger legacySaved{.keycode = keyK, .modifiers = ctrl};
    legacySaved.sequenceStrokes = {{keyJ, ctrl}};
    HotkeyTrigger holdZero{.keycode = keyK, .modifiers = ctrl};
    holdZero.holdDuration = 0;
    HotkeyTrigger negativeHold{.keycode = 0, .modifiers = 0};
    negativeHold.holdDuration = -1;
    negativeHold.sequenceStrokes = {{0, 0}};
    const std::vector<Case> cases{
        {"one stroke, stored delay, repeat off", oneStroke,
         [](auto& sheet) { EXPECT_FALSE(sheet.values().useSequence); },
         HotkeyTrigger{.keycode = keyK, .modifiers = ctrl}},
        {"legacy second stroke", legacy,
         [](auto& sheet) {
             EXPECT_TRUE(sheet.values().useSequence);
             EXPECT_EQ(sheet.form()->strokes().size(), 1);
         },
         legacySaved},
        {"hold 0", holdZero, [](auto& sheet) { EXPECT_FALSE(sheet.values().useHoldTrigger); },
         HotkeyTrigger{.keycode = keyK, .modifiers = ctrl}},
        {"no delay", HotkeyTrigger{.keycode = keyK, .modifiers = ctrl},
         [](auto& sheet) { EXPECT_EQ(sheet.form()->repeatDelayText(), "0.5"); },
         HotkeyTrigger{.keycode = keyK, .modifiers = ctrl}},
        {"empty strokes and a negative hold", negativeHold,
         [](auto& sheet) { EXPECT_FALSE(sheet.values().useHoldTrigger); }, HotkeyTrigger{}},
    };
    open(notesStore());
    for (const auto& test : cases) {
        std::vector<Launcher> saved;
        int dismissed = 0;
        AlertModel alerts;
        LauncherEditSheetModel sheet(
            {recorderKeys, engine->hotkeyRecording(), alerts, keys,
             [&](const Launcher& l) { saved.push_back(l); }, [&] { ++dismissed; }},
            Launcher{.id = EntityID(5), .trigger = test.stored, .editorRect = "{{1, 2}, {3, 4}}"});
        ASSERT_TRUE(sheet.isHotkey());
        test.check(sheet);
        sheet.save();
        ASSERT_EQ(saved.size(), 1u) << test.what;
        EXPECT_EQ(
            saved[0],
            (Launcher{.id = EntityID(5), .trigger = test.saved, .editorRect = "{{1, 2}, {3, 4}}"}))
            << test.what;
        EXPECT_EQ(dismissed, 1);
    }
}

TEST_F(LauncherSheetsTest, TheEditSheetSummarisesOtherKindsAndHandsThemBack) {
    struct Case {
        TriggerType trigger;
        const char* title;
        const char* detail;
        const char* note;
    };
    const std::vector<Case> cases{
        {USBTrigger{}, "USB Device", "Type: button\nProduct: Unknown",
         "USB device launchers do not fire on Linux: Qivra Pro does not watch USB devices here."},
        {AppTrigger{AppEventType::launch, "/usr/share/applications/org.gnome.gedit.desktop"},
         "Application Event", "Event: launch\nApp: /usr/share/applications/org.gnome.gedit.desktop",
         ""},
        {DateTrigger{.schedule = DateScheduleType::weekly, .time = "14:10"}, "Schedule Trigger",
         "Schedule: weekly\nTime: 14:10", ""},
        {ContextTriggerMode::specific, "Context Trigger", "Mode: specific", ""},
        {SystemEventType::wake, "System Event", "Event: wake", ""},
        {CalendarTriggerType::toDo, "Calendar Event", "Type: toDo",
         "Calendar launchers do not fire on Linux: Qivra Pro reads no calendar here."},
        {NetworkTriggerType::gained, "Network Event", "Type: gained", ""},
    };
    open(notesStore());
    for (const auto& test : cases) {
        std::vector<Launcher> saved;
        AlertModel alerts;
        const Launcher launcher{.id = EntityID(3), .trigger = test.trigger};
        LauncherEditSheetModel sheet({recorderKeys, engine->hotkeyRecording(), alerts, keys,
                                      [&](const Launcher& l) { saved.push_back(l); }, [] {}},
                                     launcher);
        EXPECT_FALSE(sheet.isHotkey());
        EXPECT_EQ(sheet.form(), nullptr);
        EXPECT_EQ(sheet.summaryTitle(), test.title);
        EXPECT_EQ(sheet.summaryDetail(), test.detail);
        EXPECT_EQ(sheet.summaryNote().toStdString(),
                  TriggerRuntime::unavailableReason(test.trigger).value_or(""));
        EXPECT_EQ(sheet.summaryNote(), test.note);
        sheet.save();
        EXPECT_EQ(saved, std::vector<Launcher>{launcher}) << test.title;
    }
}

TEST_F(LauncherSheetsTest, EditingALauncherOfTheShortcutSavesItThroughTheDetailView) {
    DataStore store = notesStore();
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = keyK, .modifiers = ctrl}},
                       EntityID(1));
    open(store);
    auto& detail = notes();
    const DataStore before = *engine->dataStore;
    detail.editLauncher(0);
    ASSERT_TRUE(detail.launcherEditSheetModel());
    detail.launcherEditSheetModel()->form()->setReleaseOnly(true);
    detail.launcherEditSheetModel()->cancel();
    EXPECT_EQ(*engine->dataStore, before) << "Cancel calls no handler";
    dropClosedSheets();

    detail.editLauncher(0);
    auto* form = detail.launcherEditSheetModel()->form();
    form->setUseSequence(true);
    record(form->strokeRecorder(0), Qt::Key_J, Qt::ControlModifier);
    detail.launcherEditSheetModel()->save();
    HotkeyTrigger expected{.keycode = keyK, .modifiers = ctrl};
    expected.sequenceStrokes = {{keyJ, ctrl}};
    EXPECT_EQ(engine->dataStore->launchers[0].trigger, TriggerType(expected));
    EXPECT_FALSE(detail.sheet()->open());
    loop.runUntilIdle();
    EXPECT_EQ(storedStore().encodeDocument(), engine->dataStore->encodeDocument());
}

}  // namespace
}  // namespace qivra::editor
