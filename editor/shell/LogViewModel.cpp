#include "editor/shell/LogViewModel.h"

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

const std::vector<LogEntry>& LogViewModel::entries() const {
    return engine_->executionLog().value();
}

void LogViewModel::logChanged() {
    const auto& log = entries();
    // The newest entry folded before: the entries in front of it are new,
    // and those from it on were folded already, in the same order.
    std::size_t known = log.size();
    if (!folded_.empty())
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].id == folded_.front().id) {
                known = i;
                break;
            }
    std::vector<Folded> folded;
    folded.reserve(log.size());
    for (std::size_t i = 0; i < known; ++i)
        folded.push_back({log[i].id, platform::foldedCase(log[i].shortcutName),
                          platform::foldedCase(log[i].message)});
    for (std::size_t i = known; i < log.size() && i - known < folded_.size(); ++i)
        folded.push_back(std::move(folded_[i - known]));
    folded_ = std::move(folded);
    refilter();
}

void LogViewModel::refilter() {
    const auto& log = entries();
    beginResetModel();
    shown_.clear();
    for (std::size_t i = log.size(); i-- > 0;) {
        if (errorsOnly_ && !log[i].isError) continue;
        if (!foldedSearch_.empty() && folded_[i].name.find(foldedSearch_) == std::string::npos &&
            folded_[i].message.find(foldedSearch_) == std::string::npos)
            continue;
        shown_.push_back(i);
    }
    endResetModel();
    Q_EMIT changed();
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
    return QString::number(shown_.size()) + " entries";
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
