#pragma once

#include <QAbstractListModel>
#include <optional>
#include <string>
#include <vector>

#include "coach/core/CoachMessage.h"
#include "coach/views/CoachReplyLayout.h"

namespace tovira {

// The current conversation's messages as chat rows. A change moves only the
// rows that changed: the rows after the longest common start (by message id)
// are removed and the new ones inserted, so an appended message is one
// insert. Main thread only.
class CoachMessageListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        messageIdRole = Qt::UserRole + 1,
        contentKindRole,  // "lesson", "card", "assistant" or "user" (user and system text)
        leadingRole,      // drawn on the leading side (every role but user)
        avatarRole,       // "assistant", "user" or "" (system messages have none)
        replyRole,        // assistant text: {intro, steps, paragraphs} of rich and plain texts
        plainTextRole,    // what the row reads as, for accessibility
        richTextRole,     // user and system text, verbatim and escaped
        lessonRole,
        cardRole,
        timeRole,  // the short local time of the message
    };

    explicit CoachMessageListModel(QObject* parent = nullptr);

    void setMessages(const std::vector<CoachMessage>& messages, bool sameConversation);
    const std::vector<CoachMessage>& messages() const { return messages_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // The reply's layout of the assistant row `row`, made on first reading:
    // a delegate reads it for its reply and its plain text.
    const CoachReplyLayout& replyLayout(std::size_t row) const;

    std::vector<CoachMessage> messages_;
    // One per message; a message's rows never change in place.
    mutable std::vector<std::optional<CoachReplyLayout>> layouts_;
};

// The row's content choice: a lesson or card only on assistant messages,
// the lesson first.
QString coachContentKind(const CoachMessage& message);

}  // namespace tovira
