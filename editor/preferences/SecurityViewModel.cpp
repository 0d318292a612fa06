#include "editor/preferences/SecurityViewModel.h"

#include "editor/shell/EditorNotifications.h"
#include "engine/remote/MCPApprovalService.h"
#include "mcp/MCPAuditLog.h"

namespace qivra::editor {

SecurityViewModel::SecurityViewModel(Dependencies dependencies, Refresh refresh, QObject* parent)
    : QObject(parent), deps_(dependencies) {
    subscription_ = deps_.manager.changed().subscribe([this] { managerChanged(); });
    if (refresh == Refresh::whileShown) {
        deps_.manager.reload();
        timer_ = std::make_unique<platform::Timer>(deps_.queue);
        timer_->startRepeating(reloadInterval, [this] { deps_.manager.reload(); });
        policyObserver_ = deps_.notifications.observe(
            remote::mcpPolicyDidChange,
            [this](const platform::UserInfo&) { deps_.manager.reload(); });
    }
    managerChanged();
}

SecurityViewModel::~SecurityViewModel() {
    deps_.manager.changed().unsubscribe(subscription_);
}

QStringList SecurityViewModel::levelNames() {
    QStringList names;
    for (const auto level : allSecurityLevels)
        names.append(QString::fromUtf8(displayName(level).data()));
    return names;
}

int SecurityViewModel::globalLevel() const {
    return static_cast<int>(deps_.manager.globalSecurityLevel());
}

QString SecurityViewModel::levelSummary() const {
    return QString::fromUtf8(editor::levelSummary(deps_.manager.globalSecurityLevel()).data());
}

QString SecurityViewModel::note() {
    return QStringLiteral(
        "MCP clients start QivraProMCP. A tool set to “Ask” waits for your answer in Qivra Pro "
        "and is refused while Qivra Pro is not running. Use Permissive, or set single tools to "
        "Always Allow.");
}

QString SecurityViewModel::presetHelp() {
    return QStringLiteral(
        "Quick preset: Permissive (all allowed), Balanced (safe=allow, risky=ask), Strict (all "
        "ask), Lockdown (all denied)");
}

QStringList SecurityViewModel::accessLevelNames() {
    return {QStringLiteral("Always Allow"), QStringLiteral("Ask Each Time"),
            QStringLiteral("Deny")};
}

QString SecurityViewModel::auditWriteWarning() const {
    const auto& failure = deps_.manager.auditWriteFailure();
    return failure ? QString::fromStdString(mcp::auditWriteNotice(failure)) : QString();
}

QString SecurityViewModel::auditCountText() const {
    return QString::number(audit_.rowCount()) + QStringLiteral(" entries");
}

void SecurityViewModel::chooseLevel(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(allSecurityLevels))) return;
    deps_.manager.applyLevel(allSecurityLevels[index]);
}

void SecurityViewModel::chooseToolLevel(int row, int level) {
    if (row < 0 || row >= tools_.rowCount() || level < 0 ||
        level >= static_cast<int>(std::size(allAccessLevels)))
        return;
    // The name, not the row: the rows may change while the manager saves.
    const std::string name = tools_.rows()[static_cast<std::size_t>(row)].toolName;
    deps_.manager.setToolLevel(name, allAccessLevels[level]);
}

void SecurityViewModel::clearAuditLog() {
    deps_.manager.clearAuditLog();
}

void SecurityViewModel::reload() {
    deps_.manager.reload();
}

void SecurityViewModel::openEditorSecurity() {
    deps_.notifications.post(EditorNotifications::openEditorRequested,
                             {{"auxSection", std::string("security")}});
}

void SecurityViewModel::stopFollowing() {
    timer_.reset();
    policyObserver_ = {};
}

void SecurityViewModel::managerChanged() {
    tools_.show(deps_.manager.permissions());
    audit_.show(deps_.manager.auditLog());
    Q_EMIT changed();
}

}  // namespace qivra::editor
