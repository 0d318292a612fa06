#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "coach/core/AICoach.h"
#include "coach/views/CoachBranding.h"
#include "coach/views/CoachMessageListModel.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/Workspace.h"

namespace tovira {

// What the host hands the workspace besides the coach. Each callback may be
// absent: the workspace then leaves out its controls (settings, guide), uses
// the coach's own send, and offers the canvas nowhere.
struct CoachWorkspaceHost {
    CoachBranding branding;
    std::function<void()> openSettings;
    std::function<void()> openGuide;
    // Replaces the coach's send; its outcome is not observed.
    std::function<void(const std::string& text)> sendMessage;
    std::function<void(const CoachLesson& lesson)> openInCanvas;
};

// The coach workspace's state for its QML: the conversation list, the
// current messages, the message field and Send, the knowledge banner, the
// error region and the scroll requests. It owns no conversation data: it
// follows the coach's published state and turns the user's actions into
// the coach's operations or the host's callbacks.
//
// Main thread only. `coach`, `main`, `clock` and `workspace` outlive it.
class CoachWorkspaceModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList conversations READ conversations NOTIFY conversationsChanged)
    Q_PROPERTY(
        int currentConversationIndex READ currentConversationIndex NOTIFY conversationsChanged)
    Q_PROPERTY(bool hasCurrentConversation READ hasCurrentConversation NOTIFY conversationsChanged)
    Q_PROPERTY(bool showsWelcome READ showsWelcome NOTIFY conversationsChanged)
    Q_PROPERTY(QAbstractItemModel* messages READ messages CONSTANT)
    Q_PROPERTY(
        QString messageInput READ messageInput WRITE setMessageInput NOTIFY messageInputChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY sendStateChanged)
    Q_PROPERTY(bool thinking READ thinking NOTIFY sendStateChanged)
    Q_PROPERTY(QString banner READ banner NOTIFY bannerChanged)
    Q_PROPERTY(QString errorKind READ errorKind NOTIFY errorChanged)
    Q_PROPERTY(bool needsProvider READ needsProvider NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QStringList suggestions READ suggestions CONSTANT)
    Q_PROPERTY(QString inputPlaceholder READ inputPlaceholder CONSTANT)
    Q_PROPERTY(QString noAPIKeyMessage READ noAPIKeyMessage CONSTANT)
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings CONSTANT)
    Q_PROPERTY(bool canOpenGuide READ canOpenGuide CONSTANT)
    Q_PROPERTY(bool canOpenInCanvas READ canOpenInCanvas CONSTANT)

public:
    static constexpr auto readyBannerTime = std::chrono::milliseconds(3000);

    CoachWorkspaceModel(AICoach& coach, CoachWorkspaceHost host, qivra::platform::MainQueue& main,
                        const qivra::platform::Clock& clock, qivra::platform::Workspace& workspace,
                        QObject* parent = nullptr);
    ~CoachWorkspaceModel() override;

    // Each row: {title, updated} (updated relative to now, short and numeric).
    QVariantList conversations() const;
    int currentConversationIndex() const;
    bool hasCurrentConversation() const { return coach_.currentConversation().has_value(); }
    bool showsWelcome() const;
    QAbstractItemModel* messages() { return &messages_; }
    QString messageInput() const { return messageInput_; }
    void setMessageInput(const QString& text);
    // The send button: something typed and no reply pending.
    bool canSend() const { return !messageInput_.isEmpty() && !coach_.isThinking(); }
    bool thinking() const { return coach_.isThinking(); }
    // "loading", "ready" or "" (none).
    QString banner() const;
    // "apiKey" for the coach's "NO_API_KEY", "other" for any other error, "".
    QString errorKind() const;
    // No provider is set up: the view says so before anything is asked.
    bool needsProvider() const { return coach_.settings().needsProvider(); }
    QString errorText() const;
    QString title() const { return QString::fromStdString(host_.branding.title); }
    QString subtitle() const { return QString::fromStdString(host_.branding.subtitle); }
    QStringList suggestions() const;
    QString inputPlaceholder() const {
        return QString::fromStdString(host_.branding.inputPlaceholder);
    }
    QString noAPIKeyMessage() const {
        return QString::fromStdString(host_.branding.noAPIKeyMessage);
    }
    bool canOpenSettings() const { return bool(host_.openSettings); }
    bool canOpenGuide() const { return bool(host_.openGuide); }
    bool canOpenInCanvas() const { return bool(host_.openInCanvas); }

    // The view came on screen.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void newConversation();
    Q_INVOKABLE void selectConversation(int row);
    Q_INVOKABLE void deleteConversation(int row);
    // Return in the field, the send button and Ctrl+Return. Sends also while
    // a reply is pending: only the button is disabled then.
    Q_INVOKABLE void send();
    // A suggestion chip or a card's or lesson's suggestion: replaces the
    // typed text and sends it.
    Q_INVOKABLE void chooseSuggestion(const QString& text);
    Q_INVOKABLE void dismissError();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openGuide();
    // The "AI Canvas" button of a lesson row, and each appearance of a
    // lesson with a poster.
    Q_INVOKABLE void openLessonInCanvas(int row);
    Q_INVOKABLE void lessonAppeared(int row);
    // A link of a reply: only http, https and mailto addresses are opened.
    Q_INVOKABLE bool openLink(const QString& url);

Q_SIGNALS:
    void conversationsChanged();
    void messageInputChanged();
    void sendStateChanged();
    void bannerChanged();
    void errorChanged();
    // Scroll the row with this id (a message id, or "thinking") into view,
    // its bottom at the bottom.
    void scrollRequested(const QString& rowId);

private:
    void coachChanged(AICoach::Property property);
    void refreshMessages();
    void showReadyBannerAfterLoad();
    void setShowReadyBanner(bool shown);
    const CoachLesson* lessonAt(int row) const;

    AICoach& coach_;
    CoachWorkspaceHost host_;
    qivra::platform::MainQueue& main_;
    const qivra::platform::Clock& clock_;
    qivra::platform::Workspace& workspace_;
    CoachMessageListModel messages_;
    QString messageInput_;
    bool showReadyBanner_ = false;
    bool wasLoadingManual_;
    bool loadJustEnded_ = false;
    std::optional<qivra::platform::TaskId> bannerHide_;
    std::optional<qivra::platform::Uuid> shownConversation_;
    int observer_;
    int settingsObserver_;
    // Sends posted to the main queue end without effect once the model is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tovira
