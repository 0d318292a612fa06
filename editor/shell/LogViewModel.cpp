#include "editor/shell/LogViewModel.h"

#include <algorithm>

#include "editor/shell/TimeOfDay.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

LogViewModel::LogViewModel(std::shared_ptr<QVEngine> engine, QObject* parent)
    : QAbstractListModel(parent), engine_(std::move(engine)) {
    subscription_ =
        engine_->executionLog().stream().subscribe([this](const auto&) { logChanged(); });
    logChanged();
}

LogViewModel::~LogViewModel() {
    engine_->executionLog().stream().unsubscribe(subscription_);
}

const LogEntries& LogViewModel::entries() const {
    return engine_->executionLog().value();
}

void LogViewModel::logChanged() {
    const auto& log = entries();
    const auto fold = [](const LogEntry& entry) {
        return Folded{entry.id, platform::foldedCase(entry.shortcutName),
                      platform::foldedCase(entry.message), entry.isError};
    };
    // The newest entry folded before: the entries in front of it are new.
    std::size_t known = 0;
    while (known < log.size() && !folded_.empty() && log[known].id != folded_.front().id)
        ++known;
    const std::size_t kept = std::min(folded_.size(), log.size() - known);
    const bool aligned =
        !folded_.empty() && known < log.size() && log[known + kept - 1].id == folded_[kept - 1].id;
    if (!aligned) {
        folded_.clear();
        for (const auto& entry : log)
            folded_.push_back(fold(entry));
        return refilter();
    }
    // Gone at the back.
    while (folded_.size() > kept) {
        if (matches(folded_.back())) --matching_;
        folded_.pop_back();
    }
    // Read from the file at the back, new at the front.
    for (std::size_t i = known + kept; i < log.size(); ++i) {
        folded_.push_back(fold(log[i]));
        if (matches(folded_.back())) ++matching_;
    }
    for (std::size_t i = known; i-- > 0;) {
        folded_.push_front(fold(log[i]));
        if (matches(folded_.front())) ++matching_;
    }
    beginResetModel();
    fillPage();
    endResetModel();
    Q_EMIT changed();
}

bool LogViewModel::matches(const Folded& entry) const {
    if (errorsOnly_ && !entry.isError) return false;
    return foldedSearch_.empty() || entry.name.find(foldedSearch_) != std::string::npos ||
           entry.message.find(foldedSearch_) != std::string::npos;
}

void LogViewModel::refilter() {
    matching_ = 0;
    for (const auto& entry : folded_)
        matching_ += matches(entry) ? 1 : 0;
    beginResetModel();
    fillPage();
    endResetModel();
    Q_EMIT changed();
}

void LogViewModel::fillPage() {
    const std::size_t limit = pages_ * pageSize;
    shown_.clear();
    for (std::size_t i = 0; i < folded_.size() && shown_.size() < limit; ++i)
        if (matches(folded_[i])) shown_.push_back(i);
    std::reverse(shown_.begin(), shown_.end());
}

void LogViewModel::showEarlier() {
    if (!hasEarlier()) return;
    ++pages_;
    beginResetModel();
    fillPage();
    endResetModel();
    Q_EMIT changed();
}

QString LogViewModel::unreadableText() const {
    const std::size_t unreadable = engine_->activityLog().unreadableEntries();
    if (const auto& kept = engine_->activityLog().keptAside())
        return QStringLiteral("Entries of the activity log that could not be read are in %1.")
            .arg(QString::fromStdString(kept->string()));
    if (unreadable == 0) return {};
    return QStringLiteral("%1 of the activity log could not be read; %2 left in %3.")
        .arg(unreadable == 1 ? QStringLiteral("1 entry")
                             : QStringLiteral("%1 entries").arg(unreadable))
        .arg(unreadable == 1 ? QStringLiteral("it is") : QStringLiteral("they are"))
        .arg(QString::fromStdString(engine_->activityLog().fileURL().string()));
}

int LogViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant LogViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(shown_.size())) return {};
    const LogEntry& entry = entries()[shown_[static_cast<std::size_t>(index.row())]];
    switch (role) {
        case ShortcutNameRole:
            return QString::fromStdString(entry.shortcutName);
        case MessageRole:
            return QString::fromStdString(entry.message);
        case IsErrorRole:
            return entry.isError;
        case TimeRole:
            return timeOfDay(entry.date);
        default:
            return {};
    }
}

QHash<int, QByteArray> LogViewModel::roleNames() const {
    return {{ShortcutNameRole, "shortcutName"},
            {MessageRole, "message"},
            {IsErrorRole, "isError"},
            {TimeRole, "time"}};
}

void LogViewModel::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    foldedSearch_ = platform::foldedCase(text.toStdString());
    refilter();
}

void LogViewModel::setShowErrorsOnly(bool on) {
    if (on == errorsOnly_) return;
    errorsOnly_ = on;
    refilter();
}

QString LogViewModel::countText() const {
    return QString::number(matching_) + " entries";
}

QString LogViewModel::emptyTitle() const {
    return searchText_.isEmpty() ? QStringLiteral("No Activity") : QStringLiteral("No Matches");
}

QString LogViewModel::emptyMessage() const {
    return searchText_.isEmpty() ? QStringLiteral("Shortcut execution history will appear here.")
                                 : QStringLiteral("Try a different search term.");
}

std::vector<const LogEntry*> LogViewModel::shownEntries() const {
    std::vector<const LogEntry*> shown;
    for (const std::size_t i : shown_)
        shown.push_back(&entries()[i]);
    return shown;
}

}  // namespace qivra::editor
