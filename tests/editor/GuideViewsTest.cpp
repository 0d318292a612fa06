#include <gtest/gtest.h>

#include <QtQuickTest/quicktest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "editor/coach-views/GuideBadge.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/EditorWindowHost.h"
#include "editor/shell/HelpTargets.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "tests/editor/OpenEditorWindow.h"

namespace qivra::editor {
namespace {

using testing::QmlWindows;

EditorGuideProgress step(int current, int total) {
    return {current, total, EditorGuideTarget::hotkeyRecorder, "Record The Hotkey", ""};
}

TEST(GuideBadgeTest, TheStepsLeftAndTheFilledShare) {
    struct Case {
        int current, total;
        const char* label;
        const char* remaining;
        double fraction;
    };
    for (const auto& c : {Case{4, 4, "Step 4 of 4", "Final step", 1.0},
                          Case{3, 4, "Step 3 of 4", "1 more step after this", 0.75},
                          Case{1, 4, "Step 1 of 4", "3 more steps after this", 0.25},
                          Case{0, 0, "Step 0 of 0", "Final step", 0.0},
                          Case{5, 4, "Step 5 of 4", "Final step", 1.25}}) {
        const auto badge = GuideBadge::of(step(c.current, c.total));
        EXPECT_EQ(badge.stepLabel, c.label);
        EXPECT_EQ(badge.remaining, c.remaining) << c.label;
        EXPECT_DOUBLE_EQ(badge.fraction, c.fraction) << c.label;
        EXPECT_EQ(badge.title, "Record The Hotkey");
    }
}

// The gallery of badges, routes and spotlights as QML draws them.
class GuideGalleryTest : public ::testing::Test {
protected:
    QQuickWindow* load() {
        QVariantList badges;
        for (const auto& [current, total] : {std::pair{1, 4}, {3, 4}, {4, 4}, {0, 0}})
            badges.append(GuideBadge::of(step(current, total)).toVariantMap());
        qml.context().setContextProperty("badges", badges);
        return qml.load("GuideGallery.qml");
    }
    QQuickItem* item(QQuickItem* root, const QString& name) {
        return QmlWindows::findItem(root, name);
    }
    int visibleNamed(QQuickItem* root, const QString& name) {
        int count = root->objectName() == name && root->isVisible() ? 1 : 0;
        for (auto* child : root->childItems())
            count += visibleNamed(child, name);
        return count;
    }
    QmlWindows qml;
};

TEST_F(GuideGalleryTest, TheBadgeBarIsTheStepsShareButNeverNarrowerThan18) {
    auto* window = load();
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    struct Case {
        const char* badge;
        double share;  // of the bar's width; 0: the 18-point least
        const char* remaining;
    };
    for (const auto& c : {Case{"badge0", 0.25, "3 more steps after this"},
                          Case{"badge1", 0.75, "1 more step after this"},
                          Case{"badge2", 1.0, "Final step"}, Case{"badge3", 0.0, "Final step"}}) {
        auto* badge = item(window->contentItem(), c.badge);
        ASSERT_NE(badge, nullptr) << c.badge;
        const double bar = item(badge, "guideBadgeBar")->width();
        ASSERT_GT(bar, 100);
        EXPECT_DOUBLE_EQ(item(badge, "guideBadgeFill")->width(), std::max(18.0, bar * c.share))
            << c.badge;
        EXPECT_EQ(item(badge, "guideBadgeRemaining")->property("text").toString(), c.remaining);
    }
    QmlWindows::screenshot(*window, "guide-badges-and-routes");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(GuideGalleryTest, ARouteJoinsItsStopsByChevronsAndMarksTheLastInOrange) {
    auto* window = load();
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    struct Case {
        const char* route;
        int plainChips, lastChips, chevrons;
    };
    for (const auto& c :
         {Case{"route1", 0, 1, 0}, Case{"route3", 2, 1, 2}, Case{"route0", 0, 0, 0}}) {
        auto* route = item(window->contentItem(), c.route);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(visibleNamed(route, "guideRouteChip"), c.plainChips) << c.route;
        EXPECT_EQ(visibleNamed(route, "guideRouteChipLast"), c.lastChips) << c.route;
        EXPECT_EQ(visibleNamed(route, "guideRouteChevron"), c.chevrons) << c.route;
    }
    EXPECT_EQ(item(item(window->contentItem(), "route3"), "guideRouteChipLast")
                  ->property("text")
                  .toString(),
              "Recorder");
}

TEST_F(GuideGalleryTest, ASpotlightDrawsAndPulsesOnlyWhileActive) {
    auto* window = load();
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    auto* off = item(window->contentItem(), "spotlightOff");
    auto* later = item(window->contentItem(), "spotlightLater");
    auto* round = item(window->contentItem(), "spotlightRound");
    EXPECT_FALSE(off->isVisible());
    EXPECT_FALSE(later->isVisible());
    EXPECT_EQ(later->property("phase").toDouble(), 0.0);
    // Round whatever its corner radius says.
    EXPECT_TRUE(round->isVisible());
    EXPECT_DOUBLE_EQ(item(round, "spotlightRing")->property("radius").toDouble(),
                     std::min(round->width(), round->height()) / 2);
    QTRY_VERIFY_WITH_TIMEOUT(round->property("phase").toDouble() > 0.2, 5000);

    later->setProperty("active", true);
    EXPECT_TRUE(later->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(later->property("phase").toDouble() > 0.2, 5000);
    later->setProperty("active", false);
    EXPECT_FALSE(later->isVisible());
    EXPECT_EQ(later->property("phase").toDouble(), 0.0) << "the pulse stops at rest";
}

// "Launch gedit", built by the guide and without launchers.
DataStore geditStore() {
    DataStore store;
    const EntityID gedit = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = gedit, .name = "Launch gedit"});
    store.linkAction({store.nextAction(), "Launch gedit", "ApplicationShortcut", {}}, gedit);
    return store;
}

class GuideInTheEditorTest : public testing::OpenEditorWindowFixture {
protected:
    EditorViewModel& model() { return *host->viewModel(); }
    ShortcutDetailViewModel& detail() { return *model().shortcutDetail(); }
    QQuickWindow& openGuided() {
        defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
        auto& window = openWindow(geditStore());
        links.activateGuide({EntityID(1), "gedit", std::nullopt});
        model().shortcutList()->select(1);
        settle();
        return window;
    }
    // Which of the guide's spotlights in the window are lit.
    std::vector<std::string> lit() {
        std::vector<std::string> names;
        for (const char* name :
             {"launchersSectionSpotlight", "launchersSectionAddSpotlight", "recorderSpotlight",
              "guideSaveAndActivateSpotlight", "toolbarSaveSpotlight"})
            if (auto* found = item(name); found && found->isVisible()) names.emplace_back(name);
        return names;
    }
    QString text(const QString& name) {
        auto* found = item(name);
        return found ? found->property("text").toString() : QString("<none>");
    }
    // The pointer rests on the marked control for the dwell.
    // The open card is drawn once it has faded in.
    void restOn(const char* identifier) {
        model().pointerHelpHovered(identifier, true);
        loop.advanceBy(ResidentPanelModel::dwell);
        settle();
        auto* panel = item("residentPanel");
        ASSERT_NE(panel, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(panel->opacity(), 1.0, 5000);
    }
    // The pointer moved to the middle of the named item, where it is drawn:
    // a sheet just opened is laid out over several frames and its items move
    // until the window has no layout left to do.
    void moveTo(const QString& name) {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(host->window())) << "the window lays out";
        auto* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF middle =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseMove(host->window(), middle.toPoint());
        settle();
    }
};

TEST_F(GuideInTheEditorTest, TheSpotlightsFollowTheGuidesSteps) {
    auto& window = openGuided();
    EXPECT_EQ(lit(), (std::vector<std::string>{"launchersSectionSpotlight",
                                               "launchersSectionAddSpotlight"}));
    EXPECT_EQ(text("guideBadgeStep"), "Step 1 of 3");
    EXPECT_EQ(text("guideBadgeTitle"), "Add A Keyboard Trigger");
    QmlWindows::screenshot(window, "guide-step-1");

    detail().addLauncher(0);
    settle();
    EXPECT_EQ(lit(), (std::vector<std::string>{"recorderSpotlight"}));
    QmlWindows::screenshot(window, "guide-step-2");
    detail().sheet()->dismiss();
    settle();

    engine->dataStore.edit([](DataStore& store) {
        store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 42, .modifiers = 0}},
                           EntityID(1));
    });
    settle();
    EXPECT_EQ(lit(),
              (std::vector<std::string>{"guideSaveAndActivateSpotlight", "toolbarSaveSpotlight"}));
    EXPECT_EQ(text("guideBadgeRemaining"), "Final step");
    QmlWindows::screenshot(window, "guide-step-3");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(GuideInTheEditorTest, TheResidentCardExplainsTheGuidesControlsAndAsksTheCoach) {
    auto& window = openGuided();
    auto* slot = item("residentPanelSlot");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->property("active").toBool());
    QmlWindows::screenshot(window, "resident-panel-closed");

    restOn("shortcut.launchers.add");
    EXPECT_EQ(text("residentPanelTitle"), "Add Launcher");
    EXPECT_EQ(text("residentPanelGuideStep"), "Step 1 of 3");
    EXPECT_TRUE(item("residentPanelGuideActive")->isVisible());
    QmlWindows::screenshot(window, "resident-panel-step");
    model().pointerHelpHovered("shortcut.launchers.add", false);

    // Over the hotkey sheet: the recorder's help.
    detail().addLauncher(0);
    settle();
    restOn("hotkey.recorder.primary");
    EXPECT_EQ(text("residentPanelTitle"), "Hotkey Recorder");
    EXPECT_EQ(text("residentPanelGuideStep"), "Step 2 of 3");
    QmlWindows::screenshot(window, "resident-panel-over-sheet");
    model().pointerHelpHovered("hotkey.recorder.primary", false);
    detail().sheet()->dismiss();
    settle();

    // "Explain This" hands the control's prompt to the coach area.
    const auto prompts = record(std::string(EditorNotifications::coachPromptRequested));
    restOn("control.save-and-activate");
    EXPECT_EQ(text("residentPanelGuideStep"), "Step 3 of 3");
    QmlWindows::screenshot(window, "resident-panel-current");
    QMetaObject::invokeMethod(item("residentPanelExplain"), "clicked");
    loop.advanceBy(platform::seconds(0.1));
    settle();
    EXPECT_EQ(model().displayedAuxSection(), "coach");
    ASSERT_EQ(prompts->size(), 1u);
    EXPECT_EQ(platform::textValue(prompts->front(), "prompt"),
              "Explain what Save & Activate does in Qivra");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(GuideInTheEditorTest, TheSpeechAreaShowsTheCompactCardInItsHeaderStrip) {
    defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
    auto& window = openWindow(geditStore());
    model().select(SidebarSelection::area(AuxSection::speech));
    settle();
    EXPECT_FALSE(item("residentPanelSlot")->property("active").toBool());
    auto* strip = item("speechResidentPanel");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->property("active").toBool());
    restOn("area.speech");
    EXPECT_EQ(text("residentPanelTitle"), "Speech Area");
    EXPECT_EQ(text("residentPanelStatus"), "The coach is watching this exact control.");
    QTRY_COMPARE_WITH_TIMEOUT(strip->property("item").value<QQuickItem*>()->width(), 300.0, 5000);
    QmlWindows::screenshot(window, "resident-panel-compact");

    // "Turn off these popups" takes the card away.
    QMetaObject::invokeMethod(item("residentPanelTurnOff"), "clicked");
    settle();
    EXPECT_FALSE(defaults.boolValue(AppPreferenceKeys::showGuideSignsInEditor));
    EXPECT_FALSE(strip->property("active").toBool());
}

TEST_F(GuideInTheEditorTest, TheMostSpecificMarkedViewUnderThePointerSpeaks) {
    openGuided();
    // One move enters the workspace, the launchers section and the button.
    moveTo("launchersSectionAdd");
    EXPECT_EQ(pointerHelp.currentTarget(), addLauncherHelpTarget());
    // Off the section: the workspace around it speaks again.
    moveTo("commandsSectionAdd");
    EXPECT_EQ(pointerHelp.currentTarget(), workspaceHelpTarget(MainTab::shortcuts));
    // Over the hotkey sheet, its recorder.
    detail().addLauncher(0);
    settle();
    moveTo("hotkeyRecorder");
    EXPECT_EQ(pointerHelp.currentTarget(), hotkeyRecorderHelpTarget());
    detail().sheet()->dismiss();
    settle();
    moveTo("commandsSectionAdd");

    // What the views report, in the orders they may arrive in.
    auto& window = model();
    const auto enter = [&](const char* id) { window.pointerHelpHovered(id, true); };
    const auto leave = [&](const char* id) { window.pointerHelpHovered(id, false); };
    leave("area.shortcuts");
    EXPECT_EQ(pointerHelp.currentTarget(), std::nullopt);
    // Straight from one onto the other, the leave arriving last.
    enter("control.save-and-activate");
    enter("shortcut.launchers.add");
    leave("control.save-and-activate");
    EXPECT_EQ(pointerHelp.currentTarget(), addLauncherHelpTarget());
    // A nested view's enter arriving after its button's.
    enter("shortcut.launchers.section");
    enter("area.shortcuts");
    EXPECT_EQ(pointerHelp.currentTarget(), addLauncherHelpTarget());
    leave("shortcut.launchers.section");
    leave("area.shortcuts");
    // Entered again (a second view with the same target): the date stays,
    // and leaving either view clears it.
    const auto since = pointerHelp.lastTargetDate();
    loop.advanceBy(platform::seconds(1));
    enter("shortcut.launchers.add");
    EXPECT_EQ(pointerHelp.lastTargetDate(), since);
    leave("shortcut.launchers.add");
    EXPECT_EQ(pointerHelp.currentTarget(), std::nullopt);
    EXPECT_EQ(pointerHelp.focus(1.8, loop.now())->target, addLauncherHelpTarget());
}

// The card's looks, from the model's texts, including the two the dwell
// logic never reaches by itself: the hint without a focus and a recent one.
TEST(ResidentPanelGalleryTest, TheCardInEachOfItsLooks) {
    QmlWindows qml;
    const auto& save = saveAndActivateHelpTarget();
    const auto card = [&](bool expanded, bool focus, QString title, QString status, QString step,
                          bool dark) {
        QStringList details;
        for (const auto& detail : save.details)
            details.append(QString::fromStdString(detail));
        return QVariantMap{{"expanded", expanded},
                           {"hasFocus", focus},
                           {"title", title},
                           {"statusLine", status},
                           {"iconSymbol", focus ? "sparkle.magnifyingglass" : "sparkles"},
                           {"summary", QString::fromStdString(save.summary)},
                           {"details", details},
                           {"guideStepLabel", step},
                           {"guideActive", !step.isEmpty()},
                           {"dark", dark}};
    };
    const QString current = "The coach is watching this exact control.";
    const QVariantList cards{
        card(false, false, "Duvodudi Rudure", "Point at something and ask for help.", "", false),
        card(true, true, "Save & Activate", current, "", false),
        card(true, true, "Just pointed at Save & Activate",
             "The coach is still holding onto your last pointer cue.", "", false),
        card(true, true, "Save & Activate", current, "Step 3 of 3", false)};
    qml.context().setContextProperty("cards", cards);
    auto* window = qml.load("ResidentPanelGallery.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    EXPECT_EQ(QmlWindows::findItem(window->contentItem(), "galleryPanel0")->opacity(), 0.0);
    QmlWindows::screenshot(*window, "resident-panel-looks");

    QmlWindows other;
    other.context().setContextProperty(
        "cards", QVariantList{card(true, false, "Duvodudi Rudure",
                                   "Point at something and ask for help.", "", false),
                              card(true, true, "Save & Activate", current, "Step 3 of 3", true)});
    auto* second = other.load("ResidentPanelGallery.qml");
    ASSERT_NE(second, nullptr) << other.warnings().join("\n").toStdString();
    QmlWindows::screenshot(*second, "resident-panel-empty-and-dark");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
    EXPECT_TRUE(other.warnings().isEmpty()) << other.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
