#include "editor/coach-views/ResidentPanelModel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <array>
#include <string_view>

#include "coach-agent/ResidentHelpResolver.h"

namespace qivra::editor {

ResidentPanelModel::ResidentPanelModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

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
    cancel(hide_);
    cancel(localDwell_);
    cancel(globalDwell_);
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
    cancel(hide_);
    if (!over) return;
    const std::optional<std::string> shown =
        displayed_ ? std::optional(displayed_->target.identifier) : std::nullopt;
    if (snoozedIdentifier_ == shown) return;
    setExpanded(true);
}

// --- the editor's target ----------------------------------------------------------------

void ResidentPanelModel::localTargetChanged(const std::optional<PointerHelpTarget>& target) {
    cancel(localDwell_);
    if (!target) {
        settledLocal_.reset();
        return;
    }
    if (settledLocal_ && settledLocal_->target.identifier == target->identifier) return;
    after(localDwell_, dwell, [this, target = *target] { settleLocalTarget(target); });
}

void ResidentPanelModel::settleLocalTarget(const PointerHelpTarget& target) {
    const auto& current = deps_.pointerHelp.currentTarget();
    if (!current || current->identifier != target.identifier) return;
    settledLocal_ = PointerHelpFocus{target, PointerHelpFocus::State::current};
    refreshDisplayedFocus();
}

// --- other applications ------------------------------------------------------------------

void ResidentPanelModel::observationChanged(const std::optional<GlobalUIObservation>& observation) {
    if (!observation) {
        cancel(globalDwell_);
        pendingFingerprint_.reset();
        settledObservation_.reset();
        return;
    }
    if (!ResidentHelpResolver::target(*observation)) {
        cancel(globalDwell_);
        pendingFingerprint_.reset();
        return;
    }
    auto fingerprint = observation->verbalElementFingerprint();
    if (settledObservation_ && settledObservation_->verbalElementFingerprint() == fingerprint)
        return;
    if (pendingFingerprint_ == fingerprint) return;
    cancel(globalDwell_);
    pendingFingerprint_ = fingerprint;
    after(globalDwell_, dwell, [this, fingerprint, observation = *observation] {
        settleObservation(fingerprint, observation);
    });
}

void ResidentPanelModel::settleObservation(const std::string& fingerprint,
                                           const GlobalUIObservation& observation) {
    const auto& now = deps_.observation->value();
    if (!now || now->verbalElementFingerprint() != fingerprint) return;
    pendingFingerprint_.reset();
    settledObservation_ = observation;
    refreshDisplayedFocus();
}

// --- what the card shows ----------------------------------------------------------------

void ResidentPanelModel::refreshDisplayedFocus() {
    cancel(hide_);
    auto resolved = ResidentHelpResolver::resolve(settledLocal_, settledObservation_);
    if (!resolved) {
        displayed_.reset();
        snoozedIdentifier_.reset();
        expanded_ = false;
        Q_EMIT changed();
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
        after(hide_, hideDelay, [this] {
            if (!deps_.pointerHelp.currentTarget()) hideIfPointerGone();
        });
    }
    Q_EMIT changed();
}

void ResidentPanelModel::hideIfPointerGone() {
    displayed_ = deps_.pointerHelp.focus(recentAge, deps_.loop.now());
    if (!displayed_) expanded_ = false;
    Q_EMIT changed();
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
    Q_EMIT changed();
}

void ResidentPanelModel::setGuideActive(bool active) {
    if (guideActive_ == active) return;
    guideActive_ = active;
    Q_EMIT changed();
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

void ResidentPanelModel::cancel(std::optional<platform::TaskId>& task) {
    if (task) deps_.loop.cancel(*task);
    task.reset();
}

void ResidentPanelModel::after(std::optional<platform::TaskId>& task, platform::Duration delay,
                               std::function<void()> work) {
    cancel(task);
    task = deps_.loop.postAfter(
        delay, [this, &task, work = std::move(work), alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.lock()) return;
            task.reset();
            work();
        });
}

}  // namespace qivra::editor
