#pragma once

#include <QAbstractListModel>
#include <QString>
#include <memory>
#include <vector>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The activity log pane's list: the engine's log filtered by a search
// typed in the header and an errors-only switch, oldest entry first. The
// search matches the shortcut's name or the message, ignoring letter case;
// each entry's texts are case-folded once, when it first appears, so a
// keystroke folds only the search. It only reads the log. The search and the
// switch start empty and off with each new pane. Main thread only.
class LogViewModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool showErrorsOnly READ showErrorsOnly WRITE setShowErrorsOnly NOTIFY changed)
    // "12 entries", always plural.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // "No Matches" while a search is typed, else "No Activity"; and its line.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)

public:
    enum Role { ShortcutNameRole = Qt::UserRole + 1, MessageRole, IsErrorRole, TimeRole };

    explicit LogViewModel(std::shared_ptr<QVEngine> engine, QObject* parent = nullptr);
    ~LogViewModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool showErrorsOnly() const { return errorsOnly_; }
    void setShowErrorsOnly(bool on);
    QString countText() const;
    bool empty() const { return shown_.empty(); }
    QString emptyTitle() const;
    QString emptyMessage() const;

    // The shown entries, oldest first.
    std::vector<const LogEntry*> shownEntries() const;

Q_SIGNALS:
    void changed();

private:
    struct Folded {
        platform::Uuid id;
        std::string name;
        std::string message;
    };
    // Folds the entries that are new since the last change; the log grows
    // at its front and loses entries at its back.
    void logChanged();
    void refilter();
    const std::vector<LogEntry>& entries() const;

    std::shared_ptr<QVEngine> engine_;
    Signal<std::vector<LogEntry>>::SubscriptionId subscription_ = 0;
    std::vector<Folded> folded_;      // aligned with the log, newest first
    std::vector<std::size_t> shown_;  // indices into the log, oldest first
    QString searchText_;
    std::string foldedSearch_;
    bool errorsOnly_ = false;
};

}  // namespace qivra::editor
