#include "editor/preferences/SecurityViewLists.h"

#include <algorithm>

#include "editor/shell/TimeOfDay.h"

namespace qivra::editor {

namespace {

constexpr const char* securityGreen = "#26a269";
constexpr const char* securityOrange = "#e66100";
constexpr const char* securityRed = "#c01c28";
// A line longer than a pane can show is cut here, so a hostile line costs
// the layout nothing.
constexpr qsizetype shownCharacters = 400;

// `text` on one line: line breaks and other control characters become
// spaces.
QString oneLine(const std::string& text) {
    QString line = QString::fromStdString(text);
    if (line.size() > shownCharacters) line = line.left(shownCharacters) + QChar(0x2026);
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return line;
}

}  // namespace

int SecurityToolListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SecurityToolListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& tool = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case ToolNameRole:
            return QString::fromStdString(tool.toolName);
        case DescriptionRole:
            return QString::fromStdString(tool.description);
        case CategoryRole:
            return QString::fromStdString(tool.category);
        case LevelRole:
            return static_cast<int>(tool.accessLevel);
        default:
            return {};
    }
}

QHash<int, QByteArray> SecurityToolListModel::roleNames() const {
    return {{ToolNameRole, "toolName"},
            {DescriptionRole, "toolDescription"},
            {CategoryRole, "category"},
            {LevelRole, "level"}};
}

void SecurityToolListModel::show(const std::vector<MCPToolPermission>& permissions) {
    std::vector<MCPToolPermission> grouped;
    grouped.reserve(permissions.size());
    for (const auto& category : categoryOrder())
        for (const auto& tool : permissions)
            if (tool.category == category) grouped.push_back(tool);
    const bool sameTools =
        std::equal(grouped.begin(), grouped.end(), rows_.begin(), rows_.end(),
                   [](const auto& a, const auto& b) { return a.toolName == b.toolName; });
    if (!sameTools) {
        beginResetModel();
        rows_ = std::move(grouped);
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].accessLevel == grouped[i].accessLevel) continue;
        rows_[i].accessLevel = grouped[i].accessLevel;
        const auto at = index(static_cast<int>(i));
        Q_EMIT dataChanged(at, at, {LevelRole});
    }
}

int SecurityAuditListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SecurityAuditListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case ToolNameRole:
            return row.toolName;
        case AgentRole:
            return row.agent;
        case TimeRole:
            return row.time;
        case ParametersRole:
            return row.parameters;
        case ResultTextRole:
            return row.resultText;
        case ResultColorRole:
            return row.resultColor;
        default:
            return {};
    }
}

QHash<int, QByteArray> SecurityAuditListModel::roleNames() const {
    return {{ToolNameRole, "toolName"},
            {AgentRole, "agent"},
            {TimeRole, "time"},
            {ParametersRole, "parameters"},
            {ResultTextRole, "resultText"},
            {ResultColorRole, "resultColor"}};
}

SecurityAuditListModel::Row SecurityAuditListModel::rowOf(const AuditEntry& entry) {
    Row row{oneLine(entry.toolName),
            oneLine(entry.agent),
            timeOfDay(entry.timestamp),
            oneLine(entry.parameters),
            {},
            {}};
    switch (entry.result.kind) {
        case AuditResult::Kind::allowed:
            row.resultText = QStringLiteral("allowed");
            row.resultColor = securityGreen;
            break;
        case AuditResult::Kind::denied:
            row.resultText = QStringLiteral("denied");
            row.resultColor = securityRed;
            break;
        case AuditResult::Kind::asked:
            row.resultText = entry.result.askedEndedAllowed ? QStringLiteral("asked → allowed")
                                                            : QStringLiteral("asked → denied");
            row.resultColor = entry.result.askedEndedAllowed ? securityOrange : securityRed;
            break;
    }
    return row;
}

void SecurityAuditListModel::show(const std::vector<AuditEntry>& entries) {
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries)
        rows.push_back(rowOf(entry));
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

}  // namespace qivra::editor
