#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWindow>
#include <memory>

#include "coach-agent/ResidentHelpResolver.h"
#include "editor/coach-views/ResidentPanelModel.h"
#include "editor/shell/HelpTargets.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/coach-agent/ZovEzivaObservations.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

using platform::seconds;

// The card over a pointer-help centre, an observation source and the
// virtual-time loop; the prompts it hands to the coach are kept.
class ResidentPanelTest : public ::testing::Test {
protected:
    ResidentPanelTest() { panel.appear(); }

    void point(const PointerHelpTarget& target) { pointerHelp.update(target, loop.now()); }
    void leave(const PointerHelpTarget& target) {
        pointerHelp.clear(target.identifier, loop.now());
    }
    void observe(std::optional<GlobalUIObservation> seen) { observation.set(std::move(seen)); }
    void rest(double span) { loop.advanceBy(seconds(span)); }
    // A mouse button released over one of the application's windows.
    void release(Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), button,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        loop.runUntilIdle();
    }
    std::string shown() const {
        return panel.displayedFocus() ? panel.displayedFocus()->target.identifier : "";
    }
    // The settled editor target is a whole area.
    static GlobalUIObservation element(std::string title) {
        auto seen = testing::saveButtonIn();
        seen.title = std::move(title);
        return seen;
    }

    // First: the window below needs the application.
    bool withApplication = (testing::ensureGuiApplication(), true);
    platform::VirtualTimeLoop loop;
    PointerHelpCenter pointerHelp;
    Signal<> observationWillChange;
    Published<std::optional<GlobalUIObservation>> observation{observationWillChange};
    std::vector<std::string> prompts;
    int settingsOpened = 0;
    QWindow window;
    ResidentPanelModel panel{{pointerHelp,
                              &observation,
                              loop,
                              [this](const std::string& prompt) { prompts.push_back(prompt); },
                              [this] { ++settingsOpened; },
                              {}}};

    const PointerHelpTarget& speech = auxHelpTarget(AuxSection::speech);
    const PointerHelpTarget& save = saveAndActivateHelpTarget();
    const PointerHelpTarget& recorder = hotkeyRecorderHelpTarget();
};

TEST_F(ResidentPanelTest, AnEditorTargetOpensTheCardOnlyAfterTheFullDwell) {
    EXPECT_EQ(panel.title(), "Duvodudi Rudure");
    EXPECT_EQ(panel.statusLine(), "Point at something and ask for help.");
    EXPECT_EQ(panel.iconSymbol(), "sparkles");

    point(speech);
    rest(2.9);
    EXPECT_FALSE(panel.expanded());
    EXPECT_FALSE(panel.hasFocus());
    rest(0.1);
    EXPECT_TRUE(panel.expanded());
    EXPECT_EQ(panel.title(), "Speech Area");
    EXPECT_EQ(panel.statusLine(), "The coach is watching this exact control.");
    EXPECT_EQ(panel.iconSymbol(), "sparkle.magnifyingglass");

    // Moving on before the dwell ends: the next target needs its own 3 s,
    // and one left before then never settles.
    point(save);
    rest(2.0);
    leave(save);
    rest(5.0);
    EXPECT_EQ(shown(), speech.identifier);
    point(save);
    rest(1.0);
    point(recorder);
    rest(2.5);
    EXPECT_EQ(shown(), speech.identifier) << "each move restarts the wait";
    rest(0.5);
    EXPECT_EQ(shown(), recorder.identifier);
}

TEST_F(ResidentPanelTest, ASettledTargetSettlesOnceAndLeavingItKeepsTheCard) {
    point(save);
    rest(3.0);
    ASSERT_EQ(shown(), save.identifier);

    // The same control again (its texts changed): no new wait, so the card
    // keeps what it settled on.
    auto retitled = save;
    retitled.summary = "Another summary";
    point(retitled);
    rest(3.0);
    EXPECT_EQ(panel.summary(), QString::fromStdString(save.summary));

    // Leaving drops the settled control; the card stays on it, open.
    leave(retitled);
    rest(10.0);
    EXPECT_TRUE(panel.expanded());
    EXPECT_EQ(shown(), save.identifier);
    // Back on it: a new wait, which brings the new texts.
    point(retitled);
    rest(3.0);
    EXPECT_EQ(panel.summary(), "Another summary");
}

TEST_F(ResidentPanelTest, AnotherApplicationsElementWinsOverAnAreaButNotOverAControl) {
    struct Case {
        const PointerHelpTarget* settled;
        std::string shownTitle;
    };
    for (const auto& [settled, shownTitle] :
         {Case{&speech, "Ok"}, Case{&save, "Save & Activate"}}) {
        ResidentPanelModel card{{pointerHelp, &observation, loop, {}, {}, {}}};
        card.appear();
        point(*settled);
        rest(3.0);
        observe(element("Ok"));
        rest(2.9);
        EXPECT_EQ(card.title().toStdString(), settled->title) << "before the element's 3 s";
        rest(0.1);
        EXPECT_EQ(card.title().toStdString(), shownTitle) << settled->identifier;
        card.disappear();
        observe(std::nullopt);
        pointerHelp.clear(std::nullopt, loop.now());
    }
}

TEST_F(ResidentPanelTest, TheCardsOwnSurfaceCancelsTheRunningWaitAndKeepsTheSettledElement) {
    auto own = element("Help");
    own.help = ResidentPanelModel::tooltip;
    ASSERT_FALSE(ResidentHelpResolver::target(own));

    observe(element("Open"));
    rest(2.0);
    observe(own);
    rest(0.5);
    observe(element("Open"));  // a new wait from here
    rest(0.6);
    EXPECT_FALSE(panel.hasFocus()) << "the first wait was cancelled";
    rest(2.4);
    ASSERT_TRUE(panel.hasFocus());
    EXPECT_EQ(panel.title(), "Open");

    // Over the card again: the settled element stays, so an editor area
    // that settles still gives way to it.
    observe(own);
    point(speech);
    rest(3.0);
    EXPECT_EQ(panel.title(), "Open");
}

TEST_F(ResidentPanelTest, TheSameElementObservedAgainNeitherRestartsNorCancelsItsWait) {
    observe(element("Open"));
    rest(2.0);
    auto again = element("Open");
    again.timestamp += std::chrono::seconds(2);
    again.pointerLocation = {813.0, 41.0};
    ASSERT_EQ(again.verbalElementFingerprint(), element("Open").verbalElementFingerprint());
    observe(again);
    rest(1.0);
    EXPECT_EQ(panel.title(), "Open");

    // Gone from the screen: nothing settled stays, and the card stays as it was.
    observe(std::nullopt);
    observe(element("Close"));
    rest(3.0);
    EXPECT_EQ(panel.title(), "Close");
}

TEST_F(ResidentPanelTest, AReleaseOutsideTheOpenCardSnoozesItsTarget) {
    point(save);
    rest(3.0);
    ASSERT_TRUE(panel.expanded());

    // Releases the card's own buttons make, a middle button, and a release
    // delivered to an item rather than a window, leave it open.
    panel.hover(true);
    release();
    EXPECT_TRUE(panel.expanded()) << "a release inside the card";
    panel.hover(false);
    release(Qt::MiddleButton);
    QObject item;
    QMouseEvent toItem(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &toItem);
    loop.runUntilIdle();
    EXPECT_TRUE(panel.expanded());

    // Elsewhere: closed one turn later, not while the click is delivered.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &outside);
    EXPECT_TRUE(panel.expanded());
    loop.runUntilIdle();
    EXPECT_FALSE(panel.expanded());

    // The same control settling again stays closed, and hovering the card
    // does not open it; another control opens it.
    leave(save);
    point(save);
    rest(3.0);
    EXPECT_FALSE(panel.expanded());
    panel.hover(true);
    EXPECT_FALSE(panel.expanded());
    panel.hover(false);
    point(recorder);
    rest(3.0);
    EXPECT_TRUE(panel.expanded());
    EXPECT_EQ(shown(), recorder.identifier);
}

TEST_F(ResidentPanelTest, AReleaseWhileClosedChangesNothing) {
    release();
    EXPECT_FALSE(panel.expanded());
    EXPECT_FALSE(panel.hasFocus());
    point(save);
    rest(3.0);
    EXPECT_TRUE(panel.expanded()) << "no snooze was left behind";

    // Closed by its button: a release then keeps the snooze on the same
    // target, which another target still ends.
    panel.snoozeDisplayedTarget();
    release();
    EXPECT_FALSE(panel.expanded());
    point(recorder);
    rest(3.0);
    EXPECT_TRUE(panel.expanded());
}

TEST_F(ResidentPanelTest, BothButtonsSendOnePromptEachAndLeaveTheCardOpen) {
    point(speech);
    rest(3.0);
    panel.explainThis();
    panel.helpMeWithThis();
    EXPECT_EQ(prompts,
              (std::vector<std::string>{
                  "Explain how Qivra speech works and what I should configure first",
                  "Help me use Speech Area for a task. Ask what I want to accomplish, then "
                  "guide me step by step using this exact Qivra area."}));
    EXPECT_TRUE(panel.expanded());
    EXPECT_EQ(shown(), speech.identifier);
    panel.openHelpSettings();
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(ResidentPanelTest, TheGuideStepFollowsTheGuidesControls) {
    struct Case {
        const char* identifier;
        const char* label;
    };
    for (const auto& [identifier, label] :
         {Case{"shortcut.launchers.add", "Step 1 of 3"},
          Case{"shortcut.launchers.section", "Step 1 of 3"},
          Case{"hotkey.recorder.primary", "Step 2 of 3"},
          Case{"hotkey.use-recommendation", "Step 2 of 3"},
          Case{"hotkey.add-trigger", "Step 2 of 3"},
          Case{"control.save-and-activate", "Step 3 of 3"}, Case{"area.speech", ""},
          Case{"accessibility.button", ""}})
        EXPECT_EQ(ResidentPanelModel::guideStepLabel(identifier).value_or(""), label) << identifier;

    point(recorder);
    rest(3.0);
    EXPECT_EQ(panel.guideStepLabel(), "") << "no guide running";
    panel.setGuideActive(true);
    EXPECT_EQ(panel.guideStepLabel(), "Step 2 of 3");
    EXPECT_EQ(panel.details(),
              (QStringList{"Click Record, then press the combination you want.",
                           "Hold Ctrl, Super, Alt or Shift while pressing the key."}));
}

TEST_F(ResidentPanelTest, AGoneViewStopsTheWaitsAndTheClickMonitor) {
    point(save);
    panel.disappear();
    rest(3.0);
    EXPECT_FALSE(panel.hasFocus()) << "the wait went with the view";
    point(recorder);
    rest(3.0);
    EXPECT_FALSE(panel.hasFocus()) << "nothing heard while no view shows";
    // Shown again: it reads the target under the pointer.
    panel.appear();
    rest(3.0);
    ASSERT_EQ(shown(), recorder.identifier);
    panel.disappear();
    release();
    EXPECT_TRUE(panel.expanded()) << "no click monitor while no view shows";
    panel.appear();
}

}  // namespace
}  // namespace qivra::editor
