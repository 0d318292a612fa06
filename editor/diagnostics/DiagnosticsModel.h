#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/diagnostics/DiagnosticChecks.h"
#include "editor/shell/AlertModel.h"
#include "editor/support/SupportReportExportModel.h"
#include "engine/QVEngine.h"
#include "platform/settings/SettingsOpener.h"
#include "platform/settings/UserDefaults.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The setup self-test ("Qivra Doctor"): runs the eleven checks, keeps the
// last run's rows and carries out their Fix buttons. It reads state and
// never changes the engine, the data or a setting. A run starts 0.3 s after
// its trigger (the Run button, the view coming on screen, the application
// becoming active, a change of the keyboard monitoring); its probes run on
// a worker. Runs are not merged: the last to finish leaves its rows.
// Main thread only.
//
// QML: DiagnosticsView { model: <this> }, which also holds the support
// report's button (a copy that does not answer the application's request).
class DiagnosticsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    // Each row as {name, icon, passed, detail, hasFix}, in order.
    Q_PROPERTY(QVariantList checks READ checkList NOTIFY changed)
    Q_PROPERTY(bool allPassed READ allPassed NOTIFY changed)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY changed)
    // "" until a run finished.
    Q_PROPERTY(QString lastRunText READ lastRunText NOTIFY changed)
    // "2 issues"; "" when all passed or nothing ran.
    Q_PROPERTY(QString issuesBadge READ issuesBadge NOTIFY changed)
    Q_PROPERTY(SupportReportExportModel* supportReport READ supportReport CONSTANT)
    Q_PROPERTY(AlertModel* alerts READ alerts CONSTANT)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::EventLoop& queue;
        platform::UserDefaults& defaults;
        // Runs on a worker of `queue`.
        std::function<DiagnosticReadings()> probe;
        platform::SettingsOpener& settings;
        // Switches the accessibility bus on and opens its settings.
        std::function<void()> requestAccessibility;
        // Push-to-talk and Voice Wake, read on the main thread.
        std::function<bool()> pushToTalkActive;
        std::function<bool()> voiceWakeActive;
        MCPBinarySearch mcpSearch;
        std::filesystem::path dataFolder;
        // The support report's button; it never answers requests here.
        SupportReportExportModel::Dependencies supportReport;
    };

    static constexpr platform::Duration runDelay = std::chrono::milliseconds(300);

    explicit DiagnosticsModel(Dependencies dependencies, QObject* parent = nullptr);
    ~DiagnosticsModel() override;

    Q_INVOKABLE void runAllChecks();
    // The row's Fix button; a page that cannot be opened gives an alert.
    Q_INVOKABLE void fix(int row);

    const std::vector<DiagnosticCheck>& checks() const { return checks_; }
    bool isRunning() const { return runsPending_ > 0; }
    std::size_t passedCount() const;
    bool allPassed() const { return !checks_.empty() && passedCount() == checks_.size(); }
    QString summaryTitle() const;
    QString lastRunText() const;
    QString issuesBadge() const;
    QVariantList checkList() const;
    SupportReportExportModel* supportReport() { return &supportReport_; }
    AlertModel* alerts() { return &alerts_; }

Q_SIGNALS:
    void changed();

private:
    struct Found {
        DiagnosticReadings readings;
        std::optional<std::string> mcpBinary;
    };
    void finishRun(const Found& found);
    void cannotFix(const std::string& reason);

    Dependencies deps_;
    SupportReportExportModel supportReport_;
    AlertModel alerts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Signal<HotkeyManager::MonitoringStatus>::SubscriptionId statusSubscription_ = 0;
    std::vector<DiagnosticCheck> checks_;
    int runsPending_ = 0;
    std::optional<platform::TimePoint> lastRunDate_;
};

}  // namespace qivra::editor
