#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "editor/action-editors/SecretFieldModel.h"
#include "editor/preferences/PrefsPaneModel.h"
#include "editor/speech/PublishedWatch.h"
#include "editor/speech/SpeechManager.h"
#include "editor/speech/WhisperManager.h"
#include "platform/secrets/SecretStore.h"

namespace qivra::editor {

// The Speech pane of the Preferences window: text-to-speech, speech-to-text,
// Voice Wake and push-to-talk. Its controls edit the engine store's
// preferences through the window's one binding (in place, no save); the
// speech manager reads the user defaults, so every change of one of the
// fifteen mirrored fields, every showing and every "Test" copies all fifteen
// there (syncSpeechDefaults). Voice Wake, the wake phrase and the hotkey act
// on the manager directly. The ElevenLabs, Meta and Google keys live in the
// keyring alone, behind write-only fields. Main thread only.
class SpeechPreferencesModel final : public QObject {
    Q_OBJECT
    // The record's speech fields by their stored names.
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)
    // [{text, value}] of each picker, in order.
    Q_PROPERTY(QVariantList ttsProviders READ ttsProviders CONSTANT)
    Q_PROPERTY(QVariantList sttProviders READ sttProviders CONSTANT)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QVariantList modelSizes READ modelSizes CONSTANT)
    Q_PROPERTY(QVariantList openAIVoices READ openAIVoices CONSTANT)
    Q_PROPERTY(QVariantList openAIModels READ openAIModels CONSTANT)
    Q_PROPERTY(QVariantList inputMethods READ inputMethods CONSTANT)
    Q_PROPERTY(QVariantList hotkeys READ hotkeys CONSTANT)
    // The installed voices, "name (language)" for their name.
    Q_PROPERTY(QVariantList voices READ voices NOTIFY changed)
    // The provider whose rows show: the stored value when the picker knows
    // it, else "" (no picker selection, no provider rows).
    Q_PROPERTY(QString ttsSection READ ttsSection NOTIFY changed)
    Q_PROPERTY(QString sttSection READ sttSection NOTIFY changed)
    Q_PROPERTY(QString rateLabel READ rateLabel NOTIFY changed)
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY changed)
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY changed)
    // The user default "speechInputMethod" ("type" when absent).
    Q_PROPERTY(QString inputMethod READ inputMethod NOTIFY changed)
    Q_PROPERTY(bool voiceWakeActive READ voiceWakeActive NOTIFY changed)
    Q_PROPERTY(QString wakePhrase READ wakePhrase NOTIFY changed)
    Q_PROPERTY(QString hotkeyID READ hotkeyID NOTIFY changed)
    // A whisper model download under way, and what it has done so far.
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY changed)
    Q_PROPERTY(SecretFieldModel* elevenLabsKey READ elevenLabsKey CONSTANT)
    Q_PROPERTY(SecretFieldModel* metaKey READ metaKey CONSTANT)
    Q_PROPERTY(SecretFieldModel* googleKey READ googleKey CONSTANT)

public:
    struct Dependencies {
        PreferencesBinding prefs;
        SpeechManager& speech;
        platform::UserDefaults& defaults;
        platform::SecretStore& secrets;
        // Where the key fields ask the keyring; none: at once.
        std::optional<SecretFieldModel::Offload> keyringCalls = std::nullopt;
        // The local route's model downloads; none: no download shows.
        WhisperManager* whisper = nullptr;
    };
    static constexpr const char* testText =
        "Hello! I am Qivra Pro, your desktop automation assistant.";

    explicit SpeechPreferencesModel(Dependencies dependencies, QObject* parent = nullptr);
    ~SpeechPreferencesModel() override;

    QVariantMap values() const;
    static QVariantList ttsProviders();
    static QVariantList sttProviders();
    static QVariantList languages();
    static QVariantList modelSizes();
    static QVariantList openAIVoices();
    static QVariantList openAIModels();
    static QVariantList inputMethods();
    static QVariantList hotkeys();
    QVariantList voices() const;
    QString ttsSection() const;
    QString sttSection() const;
    QString rateLabel() const;
    QString volumeLabel() const;
    QString durationLabel() const;
    QString inputMethod() const;
    bool voiceWakeActive() const { return *d_.speech.voiceWakeActive; }
    QString wakePhrase() const { return QString::fromStdString(*d_.speech.voiceWakePhrase); }
    QString hotkeyID() const { return QString::fromStdString(*d_.speech.selectedHotkeyID()); }
    bool downloading() const { return d_.whisper && *d_.whisper->isDownloading; }
    // "Downloading Small (accurate)... 42%".
    QString downloadText() const;
    SecretFieldModel* elevenLabsKey() { return elevenLabsKey_; }
    SecretFieldModel* metaKey() { return metaKey_; }
    SecretFieldModel* googleKey() { return googleKey_; }

    // The pane came on screen: the input method from the user defaults into
    // the record, the mirror, then push-to-talk as the manager has it.
    Q_INVOKABLE void appear();
    // Copies the fifteen mirrored fields into the user defaults.
    void syncSpeechDefaults();
    // A text, switch or number field by its stored name; other names write
    // nothing. Numbers: speechRate and listenDuration drop their fraction.
    Q_INVOKABLE void setText(const QString& field, const QString& value);
    Q_INVOKABLE void setFlag(const QString& field, bool on);
    Q_INVOKABLE void setNumber(const QString& field, double value);
    Q_INVOKABLE void setInputMethod(const QString& method);
    // Speaks the test sentence with what the pane shows.
    Q_INVOKABLE void test();
    Q_INVOKABLE void setVoiceWake(bool on);
    Q_INVOKABLE void setWakePhrase(const QString& phrase);
    Q_INVOKABLE void chooseHotkey(const QString& id);
    // Ends the download under way; the installed model stays.
    Q_INVOKABLE void cancelDownload();

Q_SIGNALS:
    void changed();

private:
    const Preferences& prefs() const { return d_.prefs.read(); }
    // One write through the binding, then the change handlers of what it
    // changed: the mirror for a mirrored field, push-to-talk for its switch.
    void write(const std::function<void(Preferences&)>& change);

    Dependencies d_;
    // QML reads a list property whole for each element it indexes: the voice
    // list is built once per change, not once per read.
    mutable std::optional<QVariantList> voices_;
    PublishedWatch watch_;
    SecretFieldModel* elevenLabsKey_;
    SecretFieldModel* metaKey_;
    SecretFieldModel* googleKey_;
};

}  // namespace qivra::editor
