#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "engine/GlobalUIObservation.h"
#include "engine/PointerHelpCenter.h"
#include "engine/Published.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The editor's resident pointer-help card: what the pointer has rested on,
// in the editor or another application, and whether the card is open.
// Neither source counts until the pointer has stayed on one element for
// the dwell; the settled editor control and the settled observation are
// resolved into the one focus the card shows. A newly shown target opens
// the card; a mouse release anywhere in the application outside the card,
// or its close button, snoozes the shown target: the card closes and stays
// closed for it until another target comes up. Releases inside the card
// (its buttons) leave it as it is. Main thread only; the panel's views call
// `appear` and `disappear` as they come and go.
class ResidentPanelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString iconSymbol READ iconSymbol NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QStringList details READ details NOTIFY detailsChanged)
    // "" hides the step badge.
    Q_PROPERTY(QString guideStepLabel READ guideStepLabel NOTIFY changed)
    Q_PROPERTY(bool guideActive READ guideActive NOTIFY changed)

public:
    static constexpr platform::Duration dwell = platform::seconds(3.0);
    static constexpr platform::Duration hideDelay = platform::seconds(1.85);
    // How long a target the pointer left still counts as recent.
    static constexpr double recentAge = 1.8;
    // The card's own tooltip; observations of it offer no help.
    static constexpr const char* tooltip =
        "Duvodudi Rudure: point at a control to see its explanation here.";

    struct Dependencies {
        PointerHelpCenter& pointerHelp;
        // The element under the pointer in any application; none: editor
        // targets only.
        const Published<std::optional<GlobalUIObservation>>* observation;
        platform::EventLoop& loop;
        // Hands a finished prompt to the coach.
        std::function<void(const std::string&)> askCoach;
        std::function<void()> openHelpSettings;
        std::function<void()> turnOffPopups;
    };

    explicit ResidentPanelModel(Dependencies dependencies, QObject* parent = nullptr);
    ~ResidentPanelModel() override;

    // A view of the panel came on screen / went: the first installs the
    // click monitor and reads the editor's current target; the last one
    // leaving stops the waits and removes the monitor.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // The pointer entered or left the card.
    Q_INVOKABLE void hover(bool over);
    Q_INVOKABLE void snoozeDisplayedTarget();
    Q_INVOKABLE void explainThis();
    Q_INVOKABLE void helpMeWithThis();
    Q_INVOKABLE void openHelpSettings();
    Q_INVOKABLE void turnOffPopups();
    void setGuideActive(bool active);

    const std::optional<PointerHelpFocus>& displayedFocus() const { return displayed_; }
    bool expanded() const { return expanded_; }
    bool hasFocus() const { return displayed_.has_value(); }
    bool guideActive() const { return guideActive_; }
    QString title() const;
    QString statusLine() const;
    QString iconSymbol() const;
    QString summary() const;
    QStringList details() const;
    QString guideStepLabel() const;

    // "Help me use <title> for a task. …".
    static std::string taskPrompt(const std::string& title);
    // The step of the launch-shortcut guide a target belongs to; none for
    // other targets.
    static std::optional<std::string> guideStepLabel(const std::string& identifier);

Q_SIGNALS:
    void changed();
    void detailsChanged();

protected:
    // The click monitor: left and right releases delivered to a window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void localTargetChanged(const std::optional<PointerHelpTarget>& target);
    void settleLocalTarget();
    void observationChanged(const std::optional<GlobalUIObservation>& observation);
    void settleObservation();
    void refreshDisplayedFocus();
    void hideIfPointerGone();
    void dismissAfterClick();
    // A wait that runs `done` once its delay has passed since it was last
    // armed. Re-arming only moves the due time: the one queued wake-up
    // sleeps on for the rest, so a pointer crossing many controls costs no
    // queue traffic. Disarmed (`armed` false), the wake-up does nothing.
    struct Wait {
        std::function<void()> done;
        std::optional<platform::TaskId> task;
        platform::TimePoint due;
        bool armed = false;
    };
    void arm(Wait& wait, platform::Duration delay);
    void stop(Wait& wait);
    void schedule(Wait& wait, platform::Duration delay);
    void setExpanded(bool expanded);
    void announce();

    Dependencies deps_;
    std::optional<PointerHelpFocus> displayed_;
    std::optional<PointerHelpFocus> settledLocal_;
    std::optional<GlobalUIObservation> settledObservation_;
    std::optional<std::string> pendingFingerprint_;
    std::optional<std::string> snoozedIdentifier_;
    // The control or element whose dwell runs.
    std::string dwellingIdentifier_;
    GlobalUIObservation pendingObservation_;
    Wait localDwell_;
    Wait globalDwell_;
    Wait hide_;
    QStringList shownDetails_;
    bool expanded_ = false;
    bool pointerOverCard_ = false;
    bool guideActive_ = false;
    int views_ = 0;
    bool monitoring_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PointerHelpCenter::ObserverId localSubscription_ = 0;
    Signal<std::optional<GlobalUIObservation>>::SubscriptionId observationSubscription_ = 0;
};

}  // namespace qivra::editor
