#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/preferences/PrefsPaneModel.h"
#include "editor/speech/AudioDeviceCenter.h"
#include "editor/speech/PublishedWatch.h"
#include "editor/speech/SpeechConversationModel.h"
#include "editor/speech/SpeechDictionaryModel.h"
#include "editor/speech/SpeechManager.h"
#include "editor/speech/VoiceMenuModel.h"
#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::editor {

// The editor's Speech area over the speech manager: the header (hold to
// talk, the push-to-talk hotkey, the microphone, what the manager is doing,
// Dictate or Coach, the missing permissions), the conversation with its live
// preview and level bar, the typed row and the inline settings, and the
// speech dictionary. It keeps only what a person is in the middle of (the
// typed text, a held button); every setting goes straight to the user
// defaults and, for the listen duration and input method, into the engine's
// preferences in place (no save). Main thread only.
class SpeechPanelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(SpeechConversationModel* conversation READ conversation CONSTANT)
    Q_PROPERTY(SpeechDictionaryModel* dictionary READ dictionary CONSTANT)
    Q_PROPERTY(VoiceMenuModel* voices READ voices CONSTANT)

    Q_PROPERTY(bool isListening READ isListening NOTIFY changed)
    Q_PROPERTY(bool isPressing READ isPressing NOTIFY changed)
    Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY changed)
    Q_PROPERTY(bool pushToTalkActive READ pushToTalkActive NOTIFY changed)
    Q_PROPERTY(QString hotkeyLabel READ hotkeyLabel NOTIFY changed)
    Q_PROPERTY(QString microphoneName READ microphoneName NOTIFY changed)
    // "" when idle, else the symbol, text and colour of what is going on.
    Q_PROPERTY(QString activitySymbol READ activitySymbol NOTIFY changed)
    Q_PROPERTY(QString activityText READ activityText NOTIFY changed)
    Q_PROPERTY(QString activityColor READ activityColor NOTIFY changed)
    // "dictate" or "coach".
    Q_PROPERTY(QString interactionMode READ interactionMode NOTIFY changed)
    Q_PROPERTY(bool speakCoachReplies READ speakCoachReplies NOTIFY changed)
    // "Mic + Speech + Accessibility" and the like; "" when nothing is missing.
    Q_PROPERTY(QString missingPermissions READ missingPermissions NOTIFY changed)
    // The level bar: the share of its width filled (0-1) and its colour.
    Q_PROPERTY(double levelFraction READ levelFraction NOTIFY changed)
    Q_PROPERTY(QString levelColor READ levelColor NOTIFY changed)

    Q_PROPERTY(QString speakText READ speakText WRITE setSpeakText NOTIFY changed)
    // "stop.fill", "paperplane.fill" or "speaker.wave.2.fill"; "red",
    // "accent" or "blue".
    Q_PROPERTY(QString speakIcon READ speakIcon NOTIFY changed)
    Q_PROPERTY(QString speakTint READ speakTint NOTIFY changed)
    Q_PROPERTY(bool speakEnabled READ speakEnabled NOTIFY changed)

    Q_PROPERTY(double speechRate READ speechRate NOTIFY changed)
    Q_PROPERTY(double listenDuration READ listenDuration NOTIFY changed)
    // "type" or "paste" (any other stored text as it is).
    Q_PROPERTY(QString inputMethod READ inputMethod NOTIFY changed)

public:
    struct Dependencies {
        SpeechManager& speech;
        platform::UserDefaults& defaults;
        // The engine's preferences; none while no engine exists.
        std::optional<PreferencesBinding> store;
        // Opens the Preferences window on a tab.
        std::function<void(PreferencesTab)> openPreferences;
        std::function<std::vector<SpeechCorrection>()> loadDictionary;
        // Writes the dictionary; why it could not, else nothing.
        std::function<std::optional<std::string>(const std::vector<SpeechCorrection>&)>
            saveDictionary;
        // The microphone button's device; none: "Unknown Input".
        AudioDeviceCenter* devices = nullptr;
    };

    explicit SpeechPanelModel(Dependencies dependencies, QObject* parent = nullptr);
    ~SpeechPanelModel() override;

    SpeechConversationModel* conversation() { return &conversation_; }
    SpeechDictionaryModel* dictionary() { return &dictionary_; }
    VoiceMenuModel* voices() { return &voices_; }

    bool isListening() const { return *d_.speech.isListening; }
    bool isPressing() const { return isPressing_; }
    bool isSpeaking() const { return *d_.speech.isSpeaking; }
    bool pushToTalkActive() const { return *d_.speech.pushToTalkActive; }
    QString hotkeyLabel() const;
    QString microphoneName() const;
    QString activitySymbol() const;
    QString activityText() const;
    QString activityColor() const;
    QString interactionMode() const;
    bool speakCoachReplies() const { return *d_.speech.speakCoachReplies(); }
    QString missingPermissions() const;
    double levelFraction() const;
    QString levelColor() const;
    QString speakText() const { return speakText_; }
    void setSpeakText(const QString& text);
    QString speakIcon() const;
    QString speakTint() const;
    bool speakEnabled() const;
    double speechRate() const { return speechRate_; }
    double listenDuration() const { return listenDuration_; }
    QString inputMethod() const;

    // The area came on screen: permissions, the dictionary from its file,
    // the devices and the listen duration, read again.
    Q_INVOKABLE void shown();
    // The application became active: permissions and devices read again.
    Q_INVOKABLE void applicationActivated();
    // A hold-to-talk button's press and release.
    Q_INVOKABLE void press();
    Q_INVOKABLE void release();
    Q_INVOKABLE void clearConversation();
    Q_INVOKABLE void chooseMode(const QString& mode);
    Q_INVOKABLE void setSpeakCoachReplies(bool speak);
    Q_INVOKABLE void toggleHotkey();
    Q_INVOKABLE void requestPermissions();
    // "audio", "speech" or "permissions".
    Q_INVOKABLE void openPreferences(const QString& tab);
    // Return in the typed field, and the speak button.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void speakButton();
    Q_INVOKABLE void setSpeechRate(double wordsPerMinute);
    Q_INVOKABLE void setListenDuration(double seconds);
    Q_INVOKABLE void setInputMethod(const QString& method);

Q_SIGNALS:
    void changed();

private:
    void setVoice(const QString& name);

    Dependencies d_;
    SpeechConversationModel conversation_;
    SpeechDictionaryModel dictionary_;
    VoiceMenuModel voices_;
    QString speakText_;
    double speechRate_ = 180;
    double listenDuration_ = 5;
    bool isPressing_ = false;
    PublishedWatch watch_;
    PublishedWatch devicesWatch_;
    PublishedWatch voicesWatch_;
};

}  // namespace qivra::editor
