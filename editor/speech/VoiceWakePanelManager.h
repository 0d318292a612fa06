#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "editor/speech/FloatingPanel.h"
#include "engine/Published.h"

namespace qivra::editor {

class SpeechManager;

// The "Voice Wake" panel's model: the wake phrase and what the listener
// heard, from the speech manager, and the button that stops Voice Wake.
// Placed once, centred 80 points above the bottom of the screen's free
// area. Main thread.
class VoiceWakePanelManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString phrase READ phrase NOTIFY changed)
    Q_PROPERTY(QString heard READ heard NOTIFY changed)

public:
    // `stopVoiceWake` is what the panel's button does.
    VoiceWakePanelManager(SpeechManager& speech, platform::QmlEngineSource engine,
                          std::function<void()> stopVoiceWake);
    ~VoiceWakePanelManager() override;

    void show() { panel_.show(); }
    void hide() { panel_.hide(); }
    QString phrase() const;
    QString heard() const;
    QQuickWindow* window() const { return panel_.window(); }
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void changed();

private:
    SpeechManager& speech_;
    std::function<void()> stopVoiceWake_;
    FloatingPanel panel_;
    Signal<std::string>::SubscriptionId phraseSubscription_;
    Signal<std::string>::SubscriptionId heardSubscription_;
};

}  // namespace qivra::editor
