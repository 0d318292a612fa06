#include "editor/diagnostics/DiagnosticsModel.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

#include "coach-agent/MacGuidePermissionStatus.h"

namespace qivra::editor {

namespace {

SupportReportExportModel::Dependencies withoutRequests(
    SupportReportExportModel::Dependencies dependencies) {
    dependencies.handlesRequests = false;
    return dependencies;
}

}  // namespace

DiagnosticsModel::DiagnosticsModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      supportReport_(withoutRequests(deps_.supportReport)) {
    statusSubscription_ = deps_.engine->hotkeyMonitoringStatus.stream().subscribe(
        [this](const auto&) { runAllChecks(); });
}

DiagnosticsModel::~DiagnosticsModel() {
    deps_.engine->hotkeyMonitoringStatus.stream().unsubscribe(statusSubscription_);
}

void DiagnosticsModel::runAllChecks() {
    ++runsPending_;
    Q_EMIT changed();
    auto& queue = deps_.queue;
    queue.postAfter(runDelay, [this, alive = std::weak_ptr<bool>(alive_), &queue] {
        if (!alive.lock()) return;
        // The probes wait on buses, the display and the disk.
        queue.async([this, alive, &queue, probe = deps_.probe, search = deps_.mcpSearch] {
            Found found{probe(), findMCPBinary(search)};
            queue.post([this, alive, found = std::move(found)] {
                if (alive.lock()) finishRun(found);
            });
        });
    });
}

void DiagnosticsModel::finishRun(const Found& found) {
    const auto& engine = *deps_.engine;
    const auto& readings = found.readings;
    const auto status = MacGuidePermissionStatus::fromStoredPreferences(
        readings.accessibilityGranted, readings.microphoneGranted,
        readings.speechRecognitionGranted, deps_.defaults);
    const bool pushToTalk = deps_.pushToTalkActive && deps_.pushToTalkActive();
    const bool voiceWake = deps_.voiceWakeActive && deps_.voiceWakeActive();
    checks_ = buildDiagnosticChecks(
        readings, {engine.dataStore.value(), *engine.isRunning, *engine.hotkeyMonitoringActive,
                   engine.hotkeyMonitoringDetail(), status.verbalDiagnosticsDetail(),
                   status.speechInputDiagnosticsDetail(pushToTalk, voiceWake), found.mcpBinary,
                   deps_.dataFolder});
    lastRunDate_ = deps_.queue.now();
    --runsPending_;
    Q_EMIT changed();
}

void DiagnosticsModel::fix(int row) {
    if (row < 0 || row >= static_cast<int>(checks_.size())) return;
    const auto& check = checks_[static_cast<std::size_t>(row)];
    if (check.passed) return;
    switch (check.fix) {
        case DiagnosticFix::none:
            return;
        case DiagnosticFix::accessibility:
            if (deps_.requestAccessibility)
                deps_.requestAccessibility();
            else
                cannotFix("This desktop offers no way to switch accessibility on.");
            return;
        case DiagnosticFix::microphone:
            if (const auto reason = deps_.settings.openPane("Privacy_Microphone"))
                cannotFix(*reason);
            return;
    }
}

void DiagnosticsModel::cannotFix(const std::string& reason) {
    alerts_.show({"Cannot Open Settings", reason, {"OK"}, platform::AlertStyle::Warning});
}

std::size_t DiagnosticsModel::passedCount() const {
    return static_cast<std::size_t>(std::count_if(checks_.begin(), checks_.end(),
                                                  [](const auto& check) { return check.passed; }));
}

QString DiagnosticsModel::summaryTitle() const {
    if (allPassed()) return "All Checks Passed";
    return QString("%1 of %2 Checks Passed").arg(passedCount()).arg(checks_.size());
}

QString DiagnosticsModel::lastRunText() const {
    if (!lastRunDate_) return {};
    const auto msecs =
        std::chrono::duration_cast<std::chrono::milliseconds>(lastRunDate_->time_since_epoch());
    // The locale's short time, with seconds.
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains("s")) format.replace("mm", "mm:ss");
    return "Last run " +
           locale.toString(QDateTime::fromMSecsSinceEpoch(msecs.count()).time(), format);
}

QString DiagnosticsModel::issuesBadge() const {
    if (checks_.empty() || allPassed()) return {};
    const auto failed = checks_.size() - passedCount();
    return QString::number(failed) + (failed == 1 ? " issue" : " issues");
}

QVariantList DiagnosticsModel::checkList() const {
    QVariantList list;
    for (const auto& check : checks_)
        list.append(QVariantMap{{"name", QString::fromStdString(check.name)},
                                {"icon", QString::fromStdString(check.icon)},
                                {"passed", check.passed},
                                {"detail", QString::fromStdString(check.detail)},
                                {"hasFix", !check.passed && check.fix != DiagnosticFix::none}});
    return list;
}

}  // namespace qivra::editor
