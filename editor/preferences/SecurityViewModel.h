#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "editor/preferences/SecurityManager.h"
#include "editor/preferences/SecurityViewLists.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/time/Timer.h"

namespace qivra::editor {

// What the MCP policy picker and the editor's security area show of the
// program's SecurityManager, and their operations on it. Every view model
// over the same manager follows each change at once, whichever view made it.
//
// Made with `Refresh::whileShown` for the security area, which it serves
// while it exists: it reads both files at once, every 5 s and whenever the
// policy changes (qvMCPPolicyDidChange). The picker's model is made with
// `Refresh::whenAsked`: its view calls reload() each time it shows.
// Main thread only.
class SecurityViewModel final : public QObject {
    Q_OBJECT
    // "Permissive", "Balanced", "Strict", "Lockdown", in that order.
    Q_PROPERTY(QStringList levelNames READ levelNames CONSTANT)
    // The preset's index in levelNames.
    Q_PROPERTY(int globalLevel READ globalLevel NOTIFY changed)
    Q_PROPERTY(QString levelSummary READ levelSummary NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString presetHelp READ presetHelp CONSTANT)
    // "Always Allow", "Ask Each Time", "Deny": a tool row's choices.
    Q_PROPERTY(QStringList accessLevelNames READ accessLevelNames CONSTANT)
    Q_PROPERTY(QAbstractListModel* tools READ tools CONSTANT)
    Q_PROPERTY(QAbstractListModel* audit READ audit CONSTANT)
    // "12 entries", always plural.
    Q_PROPERTY(QString auditCountText READ auditCountText NOTIFY changed)
    Q_PROPERTY(bool auditEmpty READ auditEmpty NOTIFY changed)
    // Why audit lines could not be written and that they are kept; empty
    // while they are written.
    Q_PROPERTY(QString auditWriteWarning READ auditWriteWarning NOTIFY changed)

public:
    enum class Refresh { whenAsked, whileShown };

    struct Dependencies {
        SecurityManager& manager;
        platform::MainQueue& queue;
        platform::NotificationCenter& notifications;
    };

    static constexpr auto reloadInterval = std::chrono::seconds(5);

    SecurityViewModel(Dependencies dependencies, Refresh refresh, QObject* parent = nullptr);
    ~SecurityViewModel() override;

    static QStringList levelNames();
    int globalLevel() const;
    QString levelSummary() const;
    static QString note();
    static QString presetHelp();
    static QStringList accessLevelNames();
    QAbstractListModel* tools() { return &tools_; }
    QAbstractListModel* audit() { return &audit_; }
    const SecurityToolListModel& toolRows() const { return tools_; }
    const SecurityAuditListModel& auditRows() const { return audit_; }
    QString auditCountText() const;
    bool auditEmpty() const { return audit_.rowCount() == 0; }
    QString auditWriteWarning() const;

    // Either level picker: the preset, which rewrites every tool.
    Q_INVOKABLE void chooseLevel(int index);
    // A tool row's picker (`row` of `tools`, `level` of accessLevelNames).
    Q_INVOKABLE void chooseToolLevel(int row, int level);
    Q_INVOKABLE void clearAuditLog();
    Q_INVOKABLE void reload();
    // "Per-tool settings and audit log…": asks for the editor's security area.
    Q_INVOKABLE void openEditorSecurity();
    // Ends the timer and the policy observer of `Refresh::whileShown`.
    void stopFollowing();

Q_SIGNALS:
    void changed();

private:
    void managerChanged();

    Dependencies deps_;
    SecurityToolListModel tools_;
    SecurityAuditListModel audit_;
    Signal<>::SubscriptionId subscription_ = 0;
    std::unique_ptr<platform::Timer> timer_;
    platform::NotificationCenter::Registration policyObserver_;
};

}  // namespace qivra::editor
