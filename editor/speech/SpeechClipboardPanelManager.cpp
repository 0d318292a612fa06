#include "editor/speech/SpeechClipboardPanelManager.h"

namespace qivra::editor {

SpeechClipboardPanelManager::SpeechClipboardPanelManager(platform::Clipboard& clipboard,
                                                         platform::QmlEngineSource engine)
    : clipboard_(clipboard),
      panel_(engine, QStringLiteral("SpeechClipboardPanel.qml"), this, centreOnScreen) {}

void SpeechClipboardPanelManager::present(const std::string& text, const std::string& targetAppName,
                                          bool hasSnapshot, std::function<void()> pasteAction,
                                          std::function<void()> restoreAction) {
    stagedText_ = QString::fromStdString(text);
    targetAppName_ = QString::fromStdString(targetAppName);
    canRestorePreviousClipboard_ = hasSnapshot;
    pasteAction_ = std::move(pasteAction);
    restoreClipboardAction_ = std::move(restoreAction);
    if (pasteAction_) pasteButtonTitle_ = QStringLiteral("Paste Into ") + targetAppName_;
    statusMessage_ = QStringLiteral(
        "Copied dictated text to the clipboard. If the first paste missed, paste again or paste "
        "manually.");
    Q_EMIT changed();
    panel_.show();
}

void SpeechClipboardPanelManager::setStagedText(const QString& text) {
    if (text == stagedText_) return;
    stagedText_ = text;
    Q_EMIT changed();
}

void SpeechClipboardPanelManager::copyAgain() {
    clipboard_.setText(stagedText_.toStdString());
    statusMessage_ = QStringLiteral("Copied the current staged text to the clipboard again.");
    Q_EMIT changed();
}

void SpeechClipboardPanelManager::pasteAgain() {
    copyAgain();
    if (pasteAction_) {
        pasteAction_();
        statusMessage_ =
            QStringLiteral("Tried pasting into ") + targetAppName_ + QStringLiteral(" again.");
    } else {
        statusMessage_ =
            QStringLiteral("Clipboard refreshed. Move to your target app and paste manually.");
    }
    Q_EMIT changed();
}

void SpeechClipboardPanelManager::restorePreviousClipboard() {
    if (restoreClipboardAction_) restoreClipboardAction_();
    canRestorePreviousClipboard_ = false;
    statusMessage_ = QStringLiteral("Restored the previous clipboard contents.");
    Q_EMIT changed();
}

void SpeechClipboardPanelManager::close() {
    panel_.hide();
}

}  // namespace qivra::editor
