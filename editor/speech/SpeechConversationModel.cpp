#include "editor/speech/SpeechConversationModel.h"
#include "coach/views/MessageTimeText.h"

#include <unordered_set>

namespace qivra::editor {

namespace {

QString roleName(SpeechMessage::Role role) {
    switch (role) {
        case SpeechMessage::Role::human:
            return QStringLiteral("human");
        case SpeechMessage::Role::ai:
            return QStringLiteral("ai");
        case SpeechMessage::Role::system:
            break;
    }
    return QStringLiteral("system");
}

}  // namespace

SpeechConversationModel::SymbolText SpeechConversationModel::leadingSymbol(
    const std::string& text) {
    static constexpr std::pair<std::string_view, const char*> symbols[] = {
        {"\u26A0", "exclamationmark.triangle.fill"},
        {"\u274C", "xmark.circle.fill"},
        {"\u2705", "checkmark.circle.fill"},
        {"\U0001F399", "mic.fill"},
        {"\U0001F3A4", "mic.fill"},
        {"\U0001F3A7", "speaker.wave.2"},
        {"\U0001F442", "ear.fill"},
        {"\U0001F4DD", "doc"},
        {"\U0001F507", "speaker.wave.2"},
        {"\U0001F50A", "speaker.wave.2.fill"},
    };
    std::string_view rest = text;
    for (const auto& [emoji, symbol] : symbols) {
        if (!rest.starts_with(emoji)) continue;
        rest.remove_prefix(emoji.size());
        // The emoji presentation selector and the space after it go too.
        if (rest.starts_with("\uFE0F")) rest.remove_prefix(std::string_view("\uFE0F").size());
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
        return {QString::fromLatin1(symbol),
                QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()))};
    }
    return {QString(), QString::fromStdString(text)};
}

SpeechConversationModel::SpeechConversationModel(SpeechManager& manager, QObject* parent)
    : QAbstractListModel(parent), manager_(manager) {
    for (const auto& message : *manager_.messages)
        ids_.push_back(message.id);
    messagesSubscription_ = manager_.messages.stream().subscribe(
        [this](const std::vector<SpeechMessage>& now) { follow(now); });
    previewSubscription_ = manager_.partialText.stream().subscribe(
        [this](const std::string&) { Q_EMIT livePreviewChanged(); });
    listeningSubscription_ =
        manager_.isListening.stream().subscribe([this](bool) { Q_EMIT livePreviewChanged(); });
}

SpeechConversationModel::~SpeechConversationModel() {
    manager_.messages.stream().unsubscribe(messagesSubscription_);
    manager_.partialText.stream().unsubscribe(previewSubscription_);
    manager_.isListening.stream().unsubscribe(listeningSubscription_);
}

void SpeechConversationModel::follow(const std::vector<SpeechMessage>& now) {
    // Removals first, then the rows left are in `now` in the same order and
    // what is missing goes in. The usual changes (appends, the cap dropping
    // the oldest) are told apart without a lookup table.
    const auto keptFrom = [&](std::size_t first) {
        if (now.size() + first < ids_.size()) return false;
        for (std::size_t row = first; row < ids_.size(); ++row)
            if (ids_[row] != now[row - first].id) return false;
        return true;
    };
    std::size_t dropped = 0;
    if (!now.empty())
        while (dropped < ids_.size() && ids_[dropped] != now.front().id)
            ++dropped;
    if (now.empty() || dropped == ids_.size()) dropped = ids_.size();
    if (keptFrom(dropped)) {
        if (dropped > 0) {
            beginRemoveRows({}, 0, static_cast<int>(dropped) - 1);
            ids_.erase(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(dropped));
            endRemoveRows();
        }
    } else {
        std::unordered_set<platform::Uuid> kept(now.size());
        for (const auto& message : now)
            kept.insert(message.id);
        for (int last = static_cast<int>(ids_.size()) - 1; last >= 0;) {
            if (kept.contains(ids_[static_cast<std::size_t>(last)])) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !kept.contains(ids_[static_cast<std::size_t>(first - 1)]))
                --first;
            beginRemoveRows({}, first, last);
            ids_.erase(ids_.begin() + first, ids_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
    }
    std::size_t row = 0;
    for (std::size_t index = 0; index < now.size();) {
        if (row < ids_.size() && ids_[row] == now[index].id) {
            ++row;
            ++index;
            continue;
        }
        // A run of new messages before the next kept row (or at the end).
        std::size_t end = index;
        while (end < now.size() && !(row < ids_.size() && ids_[row] == now[end].id))
            ++end;
        const int first = static_cast<int>(row);
        beginInsertRows({}, first, first + static_cast<int>(end - index) - 1);
        for (std::size_t k = index; k < end; ++k)
            ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(row++), now[k].id);
        endInsertRows();
        index = end;
    }
}

int SpeechConversationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant SpeechConversationModel::data(const QModelIndex& index, int role) const {
    const auto& messages = *manager_.messages;
    if (!index.isValid() || index.row() >= static_cast<int>(messages.size())) return {};
    const SpeechMessage& message = messages[static_cast<std::size_t>(index.row())];
    switch (role) {
        case RoleRole:
            return roleName(message.role);
        case TextRole:
        case Qt::DisplayRole:
            return leadingSymbol(message.text).text;
        case SymbolRole:
            return leadingSymbol(message.text).symbol;
        case TimeRole:
            return tovira::messageTimeText(message.timestamp);
        default:
            return {};
    }
}

QHash<int, QByteArray> SpeechConversationModel::roleNames() const {
    return {{RoleRole, "role"}, {TextRole, "text"}, {TimeRole, "time"}, {SymbolRole, "symbol"}};
}

QString SpeechConversationModel::livePreview() const {
    return *manager_.isListening ? QString::fromStdString(*manager_.partialText) : QString();
}

}  // namespace qivra::editor
