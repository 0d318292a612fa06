#include "coach/views/CoachMessageListModel.h"

#include "coach/views/CoachInlineMarkdown.h"
#include "coach/views/CoachReplyLayout.h"
#include "coach/views/CoachViewValues.h"
#include "coach/views/MessageTimeText.h"

namespace tovira {

CoachMessageListModel::CoachMessageListModel(QObject* parent) : QAbstractListModel(parent) {}

QString coachContentKind(const CoachMessage& message) {
    if (message.role == CoachMessage::Role::assistant) {
        if (message.lesson) return QStringLiteral("lesson");
        if (message.card) return QStringLiteral("card");
        return QStringLiteral("assistant");
    }
    return QStringLiteral("user");
}

void CoachMessageListModel::setMessages(const std::vector<CoachMessage>& messages,
                                        bool sameConversation) {
    if (!sameConversation) {
        // Another conversation starts the list afresh, so the view lays it
        // out from its first row instead of shifting every row it had.
        beginResetModel();
        messages_ = messages;
        layouts_.clear();
        layouts_.resize(messages_.size());
        endResetModel();
        return;
    }
    std::size_t common = 0;
    while (common < messages.size() && common < messages_.size() &&
           messages[common] == messages_[common])
        ++common;
    if (common < messages_.size()) {
        beginRemoveRows({}, static_cast<int>(common), static_cast<int>(messages_.size()) - 1);
        messages_.resize(common);
        layouts_.resize(common);
        endRemoveRows();
    }
    if (common < messages.size()) {
        beginInsertRows({}, static_cast<int>(common), static_cast<int>(messages.size()) - 1);
        messages_.insert(messages_.end(), messages.begin() + static_cast<std::ptrdiff_t>(common),
                         messages.end());
        layouts_.resize(messages_.size());
        endInsertRows();
    }
}

const CoachReplyLayout& CoachMessageListModel::replyLayout(std::size_t row) const {
    auto& layout = layouts_[row];
    if (!layout) layout = layoutReply(messages_[row].content);
    return *layout;
}

int CoachMessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(messages_.size());
}

QVariant CoachMessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CoachMessage& message = messages_[static_cast<std::size_t>(index.row())];
    const QString kind = coachContentKind(message);
    switch (role) {
        case messageIdRole:
            return QString::fromStdString(message.id.uuidString());
        case contentKindRole:
            return kind;
        case leadingRole:
            return message.role != CoachMessage::Role::user;
        case avatarRole:
            switch (message.role) {
                case CoachMessage::Role::assistant:
                    return QStringLiteral("assistant");
                case CoachMessage::Role::user:
                    return QStringLiteral("user");
                case CoachMessage::Role::system:
                    return QString();
            }
            return QString();
        case replyRole:
            return kind == QLatin1String("assistant")
                       ? replyValue(replyLayout(static_cast<std::size_t>(index.row())))
                       : QVariant();
        case plainTextRole:
            if (kind == QLatin1String("lesson"))
                return QString::fromStdString(message.lesson->title);
            if (kind == QLatin1String("card")) return QString::fromStdString(message.card->title);
            if (kind == QLatin1String("assistant"))
                return QString::fromStdString(
                    replyLayout(static_cast<std::size_t>(index.row())).plainText());
            return QString::fromStdString(CoachInlineMarkdown::verbatim(message.content).plainText);
        case richTextRole:
            return QString::fromStdString(CoachInlineMarkdown::verbatim(message.content).richText);
        case lessonRole:
            return kind == QLatin1String("lesson") ? lessonValue(*message.lesson) : QVariant();
        case cardRole:
            return kind == QLatin1String("card") ? cardValue(*message.card) : QVariant();
        case timeRole:
            return messageTimeText(message.timestamp);
        default:
            return {};
    }
}

QHash<int, QByteArray> CoachMessageListModel::roleNames() const {
    return {{messageIdRole, "messageId"}, {contentKindRole, "contentKind"},
            {leadingRole, "leading"},     {avatarRole, "avatar"},
            {replyRole, "reply"},         {plainTextRole, "plainText"},
            {richTextRole, "richText"},   {lessonRole, "lesson"},
            {cardRole, "card"},           {timeRole, "time"}};
}

}  // namespace tovira
