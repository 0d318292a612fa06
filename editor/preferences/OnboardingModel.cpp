#include "editor/preferences/OnboardingModel.h"

#include <QStringList>

#include "coach/core/CoachConfig.h"
#include "editor/preferences/LaunchAtLogin.h"
#include "editor/preferences/LegacyMigrationReportData.h"
#include "editor/speech/SpeechSettings.h"

namespace qivra::editor {

OnboardingModel::OnboardingModel(Dependencies dependencies,
                                 std::optional<LegacyMigrationDetail> migration, QObject* parent)
    : QObject(parent), d_(std::move(dependencies)), migration_(std::move(migration)) {
    show(welcome);
}

OnboardingModel::~OnboardingModel() = default;

QString OnboardingModel::stepText() const {
    return QStringLiteral("Step %1 of 4").arg(step_ + 1);
}

QString OnboardingModel::forwardTitle() const {
    return step_ < login ? QStringLiteral("Next") : QStringLiteral("Get Started");
}

QString OnboardingModel::importLine() const {
    if (!migration_ || !migration_->report.hasContent()) return {};
    return QStringLiteral("Imported your existing Qivra setup: ") +
           QString::fromStdString(migration_->fullSummary());
}

QString OnboardingModel::skippedButtonTitle() const {
    if (importLine().isEmpty() || migration_->skippedCount() < 1) return {};
    return QStringLiteral("View skipped items (%1)\u2026").arg(migration_->skippedCount());
}

QVariantMap OnboardingModel::migrationReport() const {
    return migration_ ? legacyMigrationReportData(*migration_) : QVariantMap();
}

QString OnboardingModel::coachProvidersNote() const {
    QStringList names;
    for (const auto provider : tovira::CoachConfig::selectableProviders)
        names.append(QString::fromUtf8(tovira::menuLabel(provider)));
    const QString last = names.takeLast();
    return QStringLiteral("Choose its provider in Preferences \u2192 AI Coach: %1 or %2.")
        .arg(names.join(QStringLiteral(", ")), last);
}

void OnboardingModel::back() {
    if (step_ > welcome) show(step_ - 1);
}

void OnboardingModel::next() {
    if (step_ < login) show(step_ + 1);
}

void OnboardingModel::getStarted() {
    if (!presented_) return;
    presented_ = false;
    Q_EMIT changed();
    Q_EMIT finished();
}

void OnboardingModel::advance() {
    if (step_ < login)
        next();
    else
        getStarted();
}

void OnboardingModel::viewSkippedItems() {
    if (skippedButtonTitle().isEmpty() || showReport_) return;
    showReport_ = true;
    Q_EMIT changed();
}

void OnboardingModel::closeMigrationReport() {
    if (!showReport_) return;
    showReport_ = false;
    Q_EMIT changed();
}

void OnboardingModel::turnOnAccessibility() {
    if (d_.requestAccessibility) d_.requestAccessibility();
    accessRequested_ = true;
    readAccess();
    Q_EMIT changed();
}

QString OnboardingModel::accessResult() const {
    if (!accessRequested_ || hasAccess_) return {};
    if (*accessProbeRunning_) return QStringLiteral("Checking the accessibility bus\u2026");
    return QStringLiteral(
        "Accessibility is still off. Turn on assistive technologies in your desktop's "
        "accessibility settings, then choose Check Again.");
}

void OnboardingModel::checkAccessAgain() {
    readAccess();
}

void OnboardingModel::applicationActivated() {
    if (presented_ && step_ == accessibility) readAccess();
}

void OnboardingModel::checkSpeech() {
    if (!d_.requestSpeechPermissions) return;
    speechCheckResult_.clear();
    Q_EMIT changed();
    d_.requestSpeechPermissions([this, alive = std::weak_ptr<bool>(alive_)](std::string result) {
        if (!alive.lock()) return;
        speechCheckResult_ = QString::fromStdString(result);
        Q_EMIT changed();
    });
}

void OnboardingModel::show(int step) {
    step_ = step;
    switch (step) {
        case accessibility:
            readAccess();
            break;
        case coach:
            speech_settings::applyLaunchDefaults(d_.defaults);
            break;
        case login: {
            // The switch shows the session's state; a difference counts as a change.
            const bool registered = d_.loginItems.status() == platform::LoginItemStatus::enabled;
            if (registered != launchAtLogin_) applyLaunchAtLogin(registered);
            break;
        }
        default:
            break;
    }
    Q_EMIT changed();
}

void OnboardingModel::readAccess() {
    if (!d_.accessibilityTrusted) return;
    const std::weak_ptr<bool> alive = alive_;
    if (accessTimeout_) d_.loop.cancel(*accessTimeout_);
    accessTimeout_ = d_.loop.postAfter(accessCheckTimeout, [this, alive] {
        if (!alive.lock()) return;
        accessTimeout_.reset();
        takeAccess(false);
    });
    if (*accessProbeRunning_) return;
    *accessProbeRunning_ = true;
    // The bus may be slow to answer, or never: not on the main thread.
    d_.loop.async([this, alive, running = accessProbeRunning_, trusted = d_.accessibilityTrusted,
                   &loop = d_.loop] {
        const bool access = trusted();
        loop.post([this, alive, running, access, &loop] {
            *running = false;
            if (!alive.lock()) return;
            if (accessTimeout_) loop.cancel(*accessTimeout_);
            accessTimeout_.reset();
            takeAccess(access);
            // The reading ended: the result line changes even when access did not.
            if (accessRequested_) Q_EMIT changed();
        });
    });
}

void OnboardingModel::takeAccess(bool access) {
    if (access == hasAccess_) return;
    hasAccess_ = access;
    Q_EMIT changed();
}

void OnboardingModel::setLaunchAtLogin(bool launch) {
    if (launch == launchAtLogin_) return;
    applyLaunchAtLogin(launch);
    Q_EMIT changed();
}

void OnboardingModel::applyLaunchAtLogin(bool launch) {
    launchAtLogin_ = launch;
    // A failure is logged there; the switch keeps the user's choice.
    editor::setLaunchAtLogin(d_.loginItems, launch);
    if (const auto engine = d_.engine.lock())
        engine->dataStore.edit(
            [launch](DataStore& store) { store.preferences->launchAtStartup = launch; });
}

}  // namespace qivra::editor
