#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

#include "editor/speech/SpeechManager.h"

namespace qivra::editor {

// The speech conversation as a list for the log: one row per message of the
// manager's `messages`, followed by message id. Every change reaches the
// view as row removals and insertions (a cap dropping the oldest, a pruned
// warning, a cleared log), never as a reset, so the rows on screen stay put.
// Also the live preview: the words heard so far while listening. A system
// line's leading emoji comes as a symbol of the icon set ("symbol"), since
// the desktop may have no emoji font. Main thread only.
class SpeechConversationModel final : public QAbstractListModel {
    Q_OBJECT
    // The words heard so far; "" when there is nothing to preview (not
    // listening, or nothing heard yet).
    Q_PROPERTY(QString livePreview READ livePreview NOTIFY livePreviewChanged)

public:
    enum Role { RoleRole = Qt::UserRole + 1, TextRole, TimeRole, SymbolRole };

    // A text's leading emoji as the icon set's symbol, and the text after it.
    struct SymbolText {
        QString symbol;  // "" when the text starts with none
        QString text;
    };
    static SymbolText leadingSymbol(const std::string& text);

    explicit SpeechConversationModel(SpeechManager& manager, QObject* parent = nullptr);
    ~SpeechConversationModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString livePreview() const;

Q_SIGNALS:
    void livePreviewChanged();

private:
    // Brings the rows in line with `now`, which keeps the order of the
    // messages it shares with the rows.
    void follow(const std::vector<SpeechMessage>& now);

    SpeechManager& manager_;
    // The rows' ids, in order.
    std::vector<platform::Uuid> ids_;
    std::uint64_t messagesSubscription_ = 0;
    std::uint64_t previewSubscription_ = 0;
    std::uint64_t listeningSubscription_ = 0;
};

}  // namespace qivra::editor
