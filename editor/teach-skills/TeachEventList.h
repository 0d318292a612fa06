#pragma once

#include <QAbstractListModel>
#include <vector>

#include "editor/teach-skills/TeachRecords.h"
#include "platform/time/LocalCalendar.h"

namespace qivra::editor {

// The rows of a recording: summary, time (HH:mm:ss), symbol and tint per
// event. A recording that grew by events at its end inserts only those
// rows, so a long recording costs one row per new event. Main thread only.
class TeachEventList final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SummaryRole = Qt::UserRole + 1, TimeRole, SymbolRole, TintRole };

    explicit TeachEventList(platform::DateSettings dates = {}, QObject* parent = nullptr)
        : QAbstractListModel(parent), dates_(std::move(dates)) {}

    // Shows `events`, the recording as it stands now.
    void show(const std::vector<TeachEvent>& events);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        platform::Uuid id;
        QString summary, time;
        TeachEvent::EventType type;
    };
    Row rowOf(const TeachEvent& event) const;

    platform::DateSettings dates_;
    std::vector<Row> rows_;
};

// The symbol an event row shows, and its tint ("blue", "purple", "green",
// "orange", "gray").
const char* teachEventSymbol(TeachEvent::EventType type);
const char* teachEventTint(TeachEvent::EventType type);

}  // namespace qivra::editor
