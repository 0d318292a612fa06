#pragma once

#include <QAbstractListModel>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The activity log pane's list: the engine's log filtered by a search
// typed in the header and an errors-only switch, oldest entry first. The
// search matches the shortcut's name or the message, ignoring letter case;
// each entry's texts are case-folded once, when it first appears, so a
// keystroke folds only the search. The list holds the newest `pageSize`
// matching entries and a page more for each "Show Earlier Entries", so a new
// entry costs a page, not the whole log. It only reads the log. The search,
// the switch and the pages start anew with each new pane. Main thread only.
class LogViewModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool showErrorsOnly READ showErrorsOnly WRITE setShowErrorsOnly NOTIFY changed)
    // "12 entries": the matching entries of the whole log, always plural.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // "No Matches" while a search is typed, else "No Activity"; and its line.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    // Whether matching entries older than the list's are left out.
    Q_PROPERTY(bool hasEarlier READ hasEarlier NOTIFY changed)
    // Entries of the log's file that could not be read, when there are any.
    Q_PROPERTY(QString unreadableText READ unreadableText NOTIFY changed)

public:
    enum Role { ShortcutNameRole = Qt::UserRole + 1, MessageRole, IsErrorRole, TimeRole };
    static constexpr std::size_t pageSize = 500;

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
    bool hasEarlier() const { return matching_ > shown_.size(); }
    QString unreadableText() const;
    // A page more of the older matching entries.
    Q_INVOKABLE void showEarlier();

    // The shown entries, oldest first.
    std::vector<const LogEntry*> shownEntries() const;

Q_SIGNALS:
    void changed();

private:
    struct Folded {
        platform::Uuid id;
        std::string name;
        std::string message;
        bool isError = false;
    };
    // Folds the entries that are new since the last change: the log grows
    // at its front (new entries) and its back (the file read after the pane
    // opened) and loses entries at its back. Anything else folds anew.
    void logChanged();
    void refilter();
    bool matches(const Folded& entry) const;
    // The newest matching entries, a page for each page shown.
    void fillPage();
    const LogEntries& entries() const;

    std::shared_ptr<QVEngine> engine_;
    Signal<LogEntries>::SubscriptionId subscription_ = 0;
    std::deque<Folded> folded_;       // aligned with the log, newest first
    std::vector<std::size_t> shown_;  // indices into the log, oldest first
    std::size_t matching_ = 0;        // matching entries in the whole log
    std::size_t pages_ = 1;
    QString searchText_;
    std::string foldedSearch_;
    bool errorsOnly_ = false;
};

}  // namespace qivra::editor
