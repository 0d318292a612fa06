#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "editor/speech/AudioDeviceCenter.h"
#include "editor/speech/PublishedWatch.h"
#include "editor/speech/SpeechManager.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/settings/SettingsOpener.h"

namespace qivra::editor {

// The Audio pane of the Preferences window: the session's default speaker
// and microphone (changing them changes them for every application), the
// speaker and microphone tests, and the ways to the desktop's sound page and
// the Permissions tab. It keeps nothing of its own but the sound page's
// last answer. Main thread only.
class AudioPreferencesModel final : public QObject {
    Q_OBJECT
    // [{text, value}] of each picker; the value is the device's id.
    Q_PROPERTY(QVariantList outputs READ outputs NOTIFY changed)
    Q_PROPERTY(QVariantList inputs READ inputs NOTIFY changed)
    // The picker's row of the default device, -1 when it is not listed.
    Q_PROPERTY(int outputIndex READ outputIndex NOTIFY changed)
    Q_PROPERTY(int inputIndex READ inputIndex NOTIFY changed)
    Q_PROPERTY(QString outputName READ outputName NOTIFY changed)
    Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY changed)
    Q_PROPERTY(bool microphoneTestActive READ microphoneTestActive NOTIFY changed)
    // What the last microphone test found; "" while one runs and before the first.
    Q_PROPERTY(QString microphoneTestResult READ microphoneTestResult NOTIFY changed)
    // The meter's filled share, 0-1.
    Q_PROPERTY(double meterFraction READ meterFraction NOTIFY changed)
    // The orange line: the device center's failure, else why the sound page
    // did not open; "" when there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    struct Dependencies {
        AudioDeviceCenter& devices;
        SpeechManager& speech;
        // None: the sound page cannot be opened, and the line says so.
        platform::SettingsOpener* settings;
        std::function<void(PreferencesTab)> openPreferences;
    };
    static constexpr const char* soundSettingsURL =
        "x-apple.systempreferences:com.apple.preference.sound";

    explicit AudioPreferencesModel(Dependencies dependencies, QObject* parent = nullptr);

    QVariantList outputs() const;
    QVariantList inputs() const;
    int outputIndex() const;
    int inputIndex() const;
    QString outputName() const;
    bool isSpeaking() const { return *d_.speech.isSpeaking; }
    bool microphoneTestActive() const { return *d_.speech.microphoneTestActive; }
    QString microphoneTestResult() const {
        return QString::fromStdString(*d_.speech.microphoneTestResult);
    }
    double meterFraction() const;
    QString errorText() const;

    // The pane came on screen: devices, then permissions, read again.
    Q_INVOKABLE void appear();
    // A picker's row.
    Q_INVOKABLE void chooseOutput(int index);
    Q_INVOKABLE void chooseInput(int index);
    Q_INVOKABLE void speakerTest();
    Q_INVOKABLE void microphoneTest();
    Q_INVOKABLE void openSoundSettings();
    Q_INVOKABLE void openPermissions();

Q_SIGNALS:
    void changed();

private:
    Dependencies d_;
    QString soundSettingsFailure_;
    PublishedWatch watch_;
};

}  // namespace qivra::editor
