#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "coach-agent/CoachAgentSettings.h"
#include "coach-agent/CoachAgentTrace.h"
#include "editor/shell/AlertModel.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::editor {

// The Coach pane's two Zov Eziva groups: the three guide switches, the
// setup and Permissions buttons and the copy of the recorded guide session,
// and the agent's switch. A flipped guide switch is stored, then announced
// once as "qvGuidePreferenceDidChange" with its key under "key", so the
// application applies it; the agent's switch is read each time the group
// comes on screen and announces nothing. Main thread only.
class ZovEzivaPrefsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool overlayEnabled READ overlayEnabled WRITE setOverlayEnabled NOTIFY changed)
    Q_PROPERTY(
        bool speakUnderPointer READ speakUnderPointer WRITE setSpeakUnderPointer NOTIFY changed)
    // "Speak Under Pointer" needs the overlay.
    Q_PROPERTY(bool speakAvailable READ overlayEnabled NOTIFY changed)
    Q_PROPERTY(bool explainHotkeyEnabled READ explainHotkeyEnabled WRITE setExplainHotkeyEnabled
                   NOTIFY changed)
    Q_PROPERTY(bool agentEnabled READ agentEnabled WRITE setAgentEnabled NOTIFY changed)
    Q_PROPERTY(QString sessionNote READ sessionNote NOTIFY changed)

public:
    struct Dependencies {
        platform::UserDefaults& defaults;
        platform::NotificationCenter& notifications;
        platform::Clipboard& clipboard;
        const CoachAgentTraceRecorder& trace;
        // The window's alerts.
        AlertModel& alerts;
        // Shows the Permissions tab.
        std::function<void()> openPermissions;
    };

    explicit ZovEzivaPrefsModel(Dependencies dependencies, QObject* parent = nullptr);

    bool overlayEnabled() const;
    void setOverlayEnabled(bool enabled);
    bool speakUnderPointer() const;
    void setSpeakUnderPointer(bool enabled);
    bool explainHotkeyEnabled() const;
    void setExplainHotkeyEnabled(bool enabled);
    bool agentEnabled() const { return agentEnabled_; }
    void setAgentEnabled(bool enabled);
    QString sessionNote() const;

    // The groups came on screen: the agent switch takes the stored value.
    Q_INVOKABLE void appeared();
    // "Set Up Verbal Zov Eziva…": the application speaks the setup.
    Q_INVOKABLE void requestSetup();
    Q_INVOKABLE void openPermissions();
    // "Copy Zov Eziva Session": the recorder's summary on the clipboard, or
    // the "No Guide Steps Yet" alert with the clipboard untouched.
    Q_INVOKABLE void copySession();

Q_SIGNALS:
    void changed();

private:
    bool storedSwitch(std::string_view key, bool fallback) const;
    void flip(std::string_view key, bool fallback, bool enabled);

    Dependencies d_;
    CoachAgentSettings agent_;
    bool agentEnabled_ = false;
    bool sessionCopied_ = false;
};

}  // namespace qivra::editor
