#include "editor/speech/VoiceWakePanelManager.h"

#include <QScreen>

#include "editor/speech/SpeechManager.h"

namespace qivra::editor {

namespace {

void placeAboveBottom(QQuickWindow& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.setPosition(area.center().x() - 210, area.bottom() - 80 - window.height());
}

}  // namespace

VoiceWakePanelManager::VoiceWakePanelManager(SpeechManager& speech,
                                             platform::QmlEngineSource engine,
                                             std::function<void()> stopVoiceWake)
    : speech_(speech),
      stopVoiceWake_(std::move(stopVoiceWake)),
      panel_(engine, QStringLiteral("VoiceWakePanel.qml"), this, placeAboveBottom) {
    phraseSubscription_ = speech_.voiceWakePhrase.stream().subscribe(
        [this](const std::string&) { Q_EMIT changed(); });
    heardSubscription_ = speech_.wakePartialText.stream().subscribe(
        [this](const std::string&) { Q_EMIT changed(); });
}

VoiceWakePanelManager::~VoiceWakePanelManager() {
    speech_.voiceWakePhrase.stream().unsubscribe(phraseSubscription_);
    speech_.wakePartialText.stream().unsubscribe(heardSubscription_);
}

QString VoiceWakePanelManager::phrase() const {
    return QString::fromStdString(*speech_.voiceWakePhrase);
}

QString VoiceWakePanelManager::heard() const {
    return QString::fromStdString(*speech_.wakePartialText);
}

void VoiceWakePanelManager::stop() {
    if (stopVoiceWake_) stopVoiceWake_();
}

}  // namespace qivra::editor
