#include "editor/shell/EditorViewModel.h"

namespace qivra::editor {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString kindName(SidebarRow::Kind kind) {
    switch (kind) {
        case SidebarRow::Kind::header:
            return "header";
        case SidebarRow::Kind::group:
            return "group";
        case SidebarRow::Kind::entry:
            break;
    }
    return "entry";
}

// An application's icon as a file or a theme icon; else the row's symbol in
// the accent colour of the palette (QML tints it).
QString iconURL(const SidebarRow& row) {
    if (!row.applicationIcon.empty()) {
        if (row.applicationIcon.front() == '/')
            return QUrl::fromLocalFile(text(row.applicationIcon)).toString();
        return "image://symbol/icon:" + QUrl::toPercentEncoding(text(row.applicationIcon));
    }
    return row.symbol.empty() ? QString() : "image://symbol/" + text(row.symbol);
}

}  // namespace

int SidebarListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SidebarListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const SidebarRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case KindRole:
            return kindName(row.kind);
        case TitleRole:
            return text(row.title);
        case SubtitleRole:
            return text(row.subtitle);
        case IconRole:
            return iconURL(row);
        case KeyRole:
            return row.selection ? text(selectionKey(*row.selection)) : QString();
        case TooltipRole:
            return text(row.tooltip);
        case PreferencesTabRole:
            return row.preferencesTab ? static_cast<int>(*row.preferencesTab) : -1;
        case GroupRole:
            return row.group ? static_cast<int>(*row.group) : -1;
        case ExpandedRole:
            return row.expanded;
        case IsContextRole:
            return row.selection && row.selection->contextID().has_value();
        default:
            return {};
    }
}

QHash<int, QByteArray> SidebarListModel::roleNames() const {
    return {{KindRole, "kind"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {IconRole, "rowIcon"},
            {KeyRole, "key"},
            {TooltipRole, "tooltip"},
            {PreferencesTabRole, "preferencesTab"},
            {GroupRole, "group"},
            {ExpandedRole, "expanded"},
            {IsContextRole, "isContext"}};
}

void SidebarListModel::rebuild(const DataStore& store, const std::set<ContextType>& expanded,
                               const ApplicationIconLookup& icon) {
    auto rows = sidebarRows(store, expanded, icon);
    slots_ = sidebarContextSlots(store, rows);
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

bool SidebarListModel::refreshContexts(const DataStore& store, const ApplicationIconLookup& icon) {
    const auto changed = refreshSidebarContextRows(rows_, slots_, store, icon);
    if (!changed) return false;
    for (const int row : *changed)
        Q_EMIT dataChanged(index(row), index(row));
    return true;
}

}  // namespace qivra::editor
