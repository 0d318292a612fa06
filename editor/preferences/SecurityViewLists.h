#pragma once

#include <QAbstractListModel>
#include <QString>
#include <utility>
#include <vector>

#include "editor/preferences/MCPAuditReading.h"
#include "editor/preferences/MCPToolPolicy.h"

namespace qivra::editor {

// The security view's tools, grouped: the categories in their order, each
// with its tools in table order; a category without tools has no rows.
// Each row's "category" is its section. Main thread only.
class SecurityToolListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ToolNameRole = Qt::UserRole + 1, DescriptionRole, CategoryRole, LevelRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows anew when the tools differ in name or order, else only the
    // levels that changed.
    void show(const std::vector<MCPToolPermission>& permissions);
    const std::vector<MCPToolPermission>& rows() const { return rows_; }

private:
    std::vector<MCPToolPermission> rows_;
};

// The security view's audit entries, newest first, each text on one line.
// Main thread only.
class SecurityAuditListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        ToolNameRole = Qt::UserRole + 1,
        AgentRole,
        TimeRole,
        ParametersRole,
        ResultTextRole,
        ResultColorRole,
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `entries`; a list that reads as the shown one changes nothing,
    // so the rows keep their place while nothing new arrived. Each row's
    // texts are made when the view asks for that row: a view shows a few
    // of the 500.
    void show(std::vector<AuditEntry> entries);

    struct Row {
        QString toolName;
        QString agent;
        QString time;
        QString parameters;
        QString resultText;
        QString resultColor;
        bool operator==(const Row&) const = default;
    };
    // Row `at` as the view reads it.
    Row row(int at) const;
    // How a call ended, in words and the colour of its dot.
    static std::pair<QString, QString> shownResult(const AuditResult& result);

private:
    std::vector<AuditEntry> entries_;
};

}  // namespace qivra::editor
