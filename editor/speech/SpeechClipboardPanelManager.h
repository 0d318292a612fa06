#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "editor/speech/FloatingPanel.h"
#include "platform/clipboard/Clipboard.h"

namespace qivra::editor {

// The "Clipboard Staging" panel's model: dictated text placed on the
// clipboard, which the user may edit, copy or paste again, or swap back for
// what the clipboard held before. Main thread.
class SpeechClipboardPanelManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stagedText READ stagedText WRITE setStagedText NOTIFY changed)
    Q_PROPERTY(QString targetAppName READ targetAppName NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool canRestorePreviousClipboard READ canRestorePreviousClipboard NOTIFY changed)
    Q_PROPERTY(QString pasteButtonTitle READ pasteButtonTitle NOTIFY changed)
    Q_PROPERTY(bool canPasteIntoTargetApp READ canPasteIntoTargetApp NOTIFY changed)

public:
    // `engine` makes the panel's window on the first presentation.
    SpeechClipboardPanelManager(platform::Clipboard& clipboard, platform::QmlEngineSource engine);

    void present(const std::string& text, const std::string& targetAppName, bool hasSnapshot,
                 std::function<void()> pasteAction, std::function<void()> restoreAction);

    QString stagedText() const { return stagedText_; }
    void setStagedText(const QString& text);
    QString targetAppName() const { return targetAppName_; }
    QString statusMessage() const { return statusMessage_; }
    bool canRestorePreviousClipboard() const { return canRestorePreviousClipboard_; }
    QString pasteButtonTitle() const { return pasteButtonTitle_; }
    bool canPasteIntoTargetApp() const { return static_cast<bool>(pasteAction_); }
    QQuickWindow* window() const { return panel_.window(); }

    Q_INVOKABLE void copyAgain();
    Q_INVOKABLE void pasteAgain();
    Q_INVOKABLE void restorePreviousClipboard();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    platform::Clipboard& clipboard_;
    FloatingPanel panel_;
    QString stagedText_;
    QString targetAppName_ = QStringLiteral("target app");
    QString statusMessage_ = QStringLiteral("Copied dictated text to the clipboard.");
    bool canRestorePreviousClipboard_ = false;
    QString pasteButtonTitle_ = QStringLiteral("Paste Again");
    std::function<void()> restoreClipboardAction_;
    std::function<void()> pasteAction_;
};

}  // namespace qivra::editor
