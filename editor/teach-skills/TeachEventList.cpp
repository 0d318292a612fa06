#include "editor/teach-skills/TeachEventList.h"

namespace qivra::editor {

using Type = TeachEvent::EventType;

const char* teachEventSymbol(Type type) {
    switch (type) {
        case Type::click:
            return "cursorarrow.click";
        case Type::rightClick:
            return "cursorarrow.click.2";
        case Type::keystroke:
        case Type::keyCombo:
            return "keyboard";
        case Type::typedText:
            return "text.cursor";
        case Type::appSwitch:
            return "app.badge.checkmark";
        case Type::scroll:
            return "scroll";
    }
    return "questionmark";
}

const char* teachEventTint(Type type) {
    switch (type) {
        case Type::click:
        case Type::rightClick:
            return "blue";
        case Type::keystroke:
        case Type::keyCombo:
            return "purple";
        case Type::typedText:
            return "green";
        case Type::appSwitch:
            return "orange";
        case Type::scroll:
            return "gray";
    }
    return "gray";
}

TeachEventList::Row TeachEventList::rowOf(const TeachEvent& event) const {
    return {event.id, QString::fromStdString(event.summary()),
            QString::fromStdString(
                platform::LocalCalendar::format("HH:mm:ss", event.timestamp, dates_)),
            event.type};
}

void TeachEventList::show(const std::vector<TeachEvent>& events) {
    // Events are only appended, emptied or trimmed at the end: the rows
    // shown stand at the head of `events` when their first and last do.
    const auto heads = [&] {
        return rows_.empty() ||
               (events.size() >= rows_.size() && events.front().id == rows_.front().id &&
                events[rows_.size() - 1].id == rows_.back().id);
    };
    if (events.size() > rows_.size() && heads()) {
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(events.size()) - 1);
        for (std::size_t i = rows_.size(); i < events.size(); ++i)
            rows_.push_back(rowOf(events[i]));
        endInsertRows();
        return;
    }
    if (events.size() == rows_.size() && heads()) return;
    beginResetModel();
    rows_.clear();
    rows_.reserve(events.size());
    for (const auto& event : events)
        rows_.push_back(rowOf(event));
    endResetModel();
}

int TeachEventList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TeachEventList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case SummaryRole:
            return row.summary;
        case TimeRole:
            return row.time;
        case SymbolRole:
            return QString::fromLatin1(teachEventSymbol(row.type));
        case TintRole:
            return QString::fromLatin1(teachEventTint(row.type));
        default:
            return {};
    }
}

QHash<int, QByteArray> TeachEventList::roleNames() const {
    return {
        {SummaryRole, "summary"}, {TimeRole, "time"}, {SymbolRole, "symbol"}, {TintRole, "tint"}};
}

}  // namespace qivra::editor
