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
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant SecurityAuditListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case ToolNameRole:
            return oneLine(entry.toolName);
        case AgentRole:
            return oneLine(entry.agent);
        case TimeRole:
            return timeOfDay(entry.timestamp);
        case ParametersRole:
            return oneLine(entry.parameters);
        case ResultTextRole:
            return shownResult(entry.result).first;
        case ResultColorRole:
            return shownResult(entry.result).second;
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

std::pair<QString, QString> SecurityAuditListModel::shownResult(const AuditResult& result) {
    switch (result.kind) {
        case AuditResult::Kind::allowed:
            return {QStringLiteral("allowed"), securityGreen};
        case AuditResult::Kind::denied:
            return {QStringLiteral("denied"), securityRed};
        case AuditResult::Kind::asked:
            break;
    }
    return {result.askedEndedAllowed ? QStringLiteral("asked → allowed")
                                     : QStringLiteral("asked → denied"),
            result.askedEndedAllowed ? securityOrange : securityRed};
}

SecurityAuditListModel::Row SecurityAuditListModel::row(int at) const {
    const auto text = [&](Role role) { return data(index(at), role).toString(); };
    return {text(ToolNameRole),   text(AgentRole),      text(TimeRole),
            text(ParametersRole), text(ResultTextRole), text(ResultColorRole)};
}

void SecurityAuditListModel::show(std::vector<AuditEntry> entries) {
    // The identifiers are new at every reading: what a row shows decides.
    const auto sameShown = [](const AuditEntry& a, const AuditEntry& b) {
        return a.timestamp == b.timestamp && a.toolName == b.toolName && a.agent == b.agent &&
               a.parameters == b.parameters && a.result == b.result;
    };
    if (std::equal(entries.begin(), entries.end(), entries_.begin(), entries_.end(), sameShown))
        return;
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

}  // namespace qivra::editor
