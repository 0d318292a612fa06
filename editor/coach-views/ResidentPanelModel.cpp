#include "editor/coach-views/ResidentPanelModel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <array>
#include <string_view>

#include "coach-agent/ResidentHelpResolver.h"

namespace qivra::editor {

ResidentPanelModel::ResidentPanelModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    localDwell_.done = [this] { settleLocalTarget(); };
    globalDwell_.done = [this] { settleObservation(); };
    hide_.done = [this] {
        if (!deps_.pointerHelp.currentTarget()) hideIfPointerGone();
    };
}

ResidentPanelModel::~ResidentPanelModel() {
    if (views_ == 0) return;
    views_ = 1;
    disappear();
}

// --- views ---------------------------------------------------------------------------

void ResidentPanelModel::appear() {
    if (views_++ > 0) return;
    if (auto* application = QCoreApplication::instance(); application && !monitoring_) {
        application->installEventFilter(this);
        monitoring_ = true;
    }
    localSubscription_ = deps_.pointerHelp.observeCurrentTarget(
        [this](const std::optional<PointerHelpTarget>& target) { localTargetChanged(target); });
    if (deps_.observation)
        observationSubscription_ = deps_.observation->stream().subscribe(
            [this](const std::optional<GlobalUIObservation>& observation) {
                observationChanged(observation);
            });
    localTargetChanged(deps_.pointerHelp.currentTarget());
}

void ResidentPanelModel::disappear() {
    if (views_ == 0 || --views_ > 0) return;
    stop(hide_);
    stop(localDwell_);
    stop(globalDwell_);
    deps_.pointerHelp.stopObserving(localSubscription_);
    if (deps_.observation) deps_.observation->stream().unsubscribe(observationSubscription_);
    if (monitoring_) {
        if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
        monitoring_ = false;
    }
}

bool ResidentPanelModel::eventFilter(QObject* watched, QEvent* event) {
    // A release reaches the window first and then each item it is delivered
    // to: the window's copy is the one click.
    if (event->type() != QEvent::MouseButtonRelease || !watched->isWindowType()) return false;
    const auto button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return false;
    // The card's own buttons leave it open.
    if (pointerOverCard_) return false;
    // After the click has reached its control.
    deps_.loop.post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) dismissAfterClick();
    });
    return false;
}

void ResidentPanelModel::hover(bool over) {
    pointerOverCard_ = over;
    hide_.armed = false;
    if (!over) return;
    const std::optional<std::string> shown =
        displayed_ ? std::optional(displayed_->target.identifier) : std::nullopt;
    if (snoozedIdentifier_ == shown) return;
    setExpanded(true);
}

// --- the editor's target ----------------------------------------------------------------

void ResidentPanelModel::localTargetChanged(const std::optional<PointerHelpTarget>& target) {
    localDwell_.armed = false;
    if (!target) {
        settledLocal_.reset();
        return;
    }
    if (settledLocal_ && settledLocal_->target.identifier == target->identifier) return;
    dwellingIdentifier_ = target->identifier;
    arm(localDwell_, dwell);
}

void ResidentPanelModel::settleLocalTarget() {
    // Still under the pointer: it settles as the centre holds it now.
    const auto& current = deps_.pointerHelp.currentTarget();
    if (!current || current->identifier != dwellingIdentifier_) return;
    settledLocal_ = PointerHelpFocus{*current, PointerHelpFocus::State::current};
    refreshDisplayedFocus();
}

// --- other applications ------------------------------------------------------------------

void ResidentPanelModel::observationChanged(const std::optional<GlobalUIObservation>& observation) {
    if (!observation) {
        globalDwell_.armed = false;
        pendingFingerprint_.reset();
        settledObservation_.reset();
        return;
    }
    if (!ResidentHelpResolver::target(*observation)) {
        globalDwell_.armed = false;
        pendingFingerprint_.reset();
        return;
    }
    auto fingerprint = observation->verbalElementFingerprint();
    if (settledObservation_ && settledObservation_->verbalElementFingerprint() == fingerprint)
        return;
    if (pendingFingerprint_ == fingerprint) return;
    pendingFingerprint_ = std::move(fingerprint);
    pendingObservation_ = *observation;
    arm(globalDwell_, dwell);
}

void ResidentPanelModel::settleObservation() {
    const auto& now = deps_.observation->value();
    if (!now || now->verbalElementFingerprint() != pendingFingerprint_) return;
    pendingFingerprint_.reset();
    settledObservation_ = std::move(pendingObservation_);
    refreshDisplayedFocus();
}

// --- what the card shows ----------------------------------------------------------------

void ResidentPanelModel::refreshDisplayedFocus() {
    hide_.armed = false;
    auto resolved = ResidentHelpResolver::resolve(settledLocal_, settledObservation_);
    if (!resolved) {
        displayed_.reset();
        snoozedIdentifier_.reset();
        expanded_ = false;
        announce();
        return;
    }
    const auto& identifier = resolved->target.identifier;
    const bool isNew = !displayed_ || displayed_->target.identifier != identifier;
    displayed_ = resolved;
    if (isNew && snoozedIdentifier_ != identifier) {
        snoozedIdentifier_.reset();
        expanded_ = true;
    }
    if (resolved->state == PointerHelpFocus::State::current) {
        if (snoozedIdentifier_ == identifier) expanded_ = false;
    } else {
        arm(hide_, hideDelay);
    }
    announce();
}

void ResidentPanelModel::hideIfPointerGone() {
    displayed_ = deps_.pointerHelp.focus(recentAge, deps_.loop.now());
    if (!displayed_) expanded_ = false;
    announce();
}

void ResidentPanelModel::dismissAfterClick() {
    if (expanded_) snoozeDisplayedTarget();
}

void ResidentPanelModel::snoozeDisplayedTarget() {
    snoozedIdentifier_ = displayed_ ? std::optional(displayed_->target.identifier) : std::nullopt;
    setExpanded(false);
}

void ResidentPanelModel::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    announce();
}

void ResidentPanelModel::announce() {
    Q_EMIT changed();
    // Its rows are made again only when they change.
    if (auto now = details(); now != shownDetails_) {
        shownDetails_ = std::move(now);
        Q_EMIT detailsChanged();
    }
}

void ResidentPanelModel::setGuideActive(bool active) {
    if (guideActive_ == active) return;
    guideActive_ = active;
    announce();
}

// --- buttons -----------------------------------------------------------------------------

void ResidentPanelModel::explainThis() {
    if (displayed_ && deps_.askCoach) deps_.askCoach(displayed_->target.coachPrompt);
}

void ResidentPanelModel::helpMeWithThis() {
    if (displayed_ && deps_.askCoach) deps_.askCoach(taskPrompt(displayed_->target.title));
}

void ResidentPanelModel::openHelpSettings() {
    if (deps_.openHelpSettings) deps_.openHelpSettings();
}

void ResidentPanelModel::turnOffPopups() {
    if (deps_.turnOffPopups) deps_.turnOffPopups();
}

std::string ResidentPanelModel::taskPrompt(const std::string& title) {
    return "Help me use " + title +
           " for a task. Ask what I want to accomplish, then guide me step by step using this "
           "exact Qivra area.";
}

// --- texts -------------------------------------------------------------------------------

QString ResidentPanelModel::title() const {
    if (!displayed_) return QStringLiteral("Duvodudi Rudure");
    const auto title = QString::fromStdString(displayed_->target.title);
    return displayed_->state == PointerHelpFocus::State::recent ? "Just pointed at " + title
                                                                : title;
}

QString ResidentPanelModel::statusLine() const {
    if (!displayed_) return QStringLiteral("Point at something and ask for help.");
    return displayed_->state == PointerHelpFocus::State::current
               ? QStringLiteral("The coach is watching this exact control.")
               : QStringLiteral("The coach is still holding onto your last pointer cue.");
}

QString ResidentPanelModel::iconSymbol() const {
    return displayed_ ? QStringLiteral("sparkle.magnifyingglass") : QStringLiteral("sparkles");
}

QString ResidentPanelModel::summary() const {
    return displayed_ ? QString::fromStdString(displayed_->target.summary) : QString();
}

QStringList ResidentPanelModel::details() const {
    QStringList rows;
    if (!displayed_) return rows;
    // A row per distinct text.
    for (const auto& detail : displayed_->target.details)
        if (!rows.contains(QString::fromStdString(detail)))
            rows.append(QString::fromStdString(detail));
    return rows;
}

QString ResidentPanelModel::guideStepLabel() const {
    if (!guideActive_ || !displayed_) return {};
    const auto label = guideStepLabel(displayed_->target.identifier);
    return label ? QString::fromStdString(*label) : QString();
}

std::optional<std::string> ResidentPanelModel::guideStepLabel(const std::string& identifier) {
    struct Step {
        std::string_view identifier;
        const char* label;
    };
    static constexpr std::array<Step, 6> steps{{
        {"shortcut.launchers.add", "Step 1 of 3"},
        {"shortcut.launchers.section", "Step 1 of 3"},
        {"hotkey.recorder.primary", "Step 2 of 3"},
        {"hotkey.use-recommendation", "Step 2 of 3"},
        {"hotkey.add-trigger", "Step 2 of 3"},
        {"control.save-and-activate", "Step 3 of 3"},
    }};
    for (const auto& step : steps)
        if (step.identifier == identifier) return std::string(step.label);
    return std::nullopt;
}

// --- waits -------------------------------------------------------------------------------

void ResidentPanelModel::arm(Wait& wait, platform::Duration delay) {
    wait.due = deps_.loop.now() + delay;
    wait.armed = true;
    if (!wait.task) schedule(wait, delay);
}

void ResidentPanelModel::stop(Wait& wait) {
    wait.armed = false;
    if (wait.task) deps_.loop.cancel(*wait.task);
    wait.task.reset();
}

void ResidentPanelModel::schedule(Wait& wait, platform::Duration delay) {
    wait.task = deps_.loop.postAfter(delay, [this, &wait, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.lock()) return;
        wait.task.reset();
        if (!wait.armed) return;
        // Restarted since: sleep on until the latest due time.
        if (const auto now = deps_.loop.now(); now < wait.due)
            return schedule(wait, wait.due - now);
        wait.armed = false;
        wait.done();
    });
}

}  // namespace qivra::editor
