#include "editor/speech/SpeechPanelModel.h"

#include <algorithm>
#include <cmath>

#include "editor/speech/SpeechSettings.h"

namespace qivra::editor {

namespace keys = speech_settings;
using platform::SpeechAuthorization;

SpeechPanelModel::SpeechPanelModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(std::move(dependencies)),
      conversation_(d_.speech),
      dictionary_({d_.saveDictionary,
                   [this](const std::string& line) { d_.speech.addSystemMessage(line); }}),
      watch_([this] { Q_EMIT changed(); }),
      devicesWatch_([this] { Q_EMIT changed(); }),
      voicesWatch_([this] { voices_.setVoices(*d_.speech.availableVoices); }) {
    auto& s = d_.speech;
    watch_.watch(s.isListening, s.isProcessingTranscription, s.isSpeaking, s.audioLevel,
                 s.interactionMode(), s.speakCoachReplies(), s.pushToTalkActive,
                 s.selectedHotkeyID(), s.micPermission, s.speechPermission);
    if (d_.devices) devicesWatch_.watch(d_.devices->inputDevices, d_.devices->defaultInputDeviceID);
    const double storedRate = d_.defaults.doubleValue(keys::preferredRate);
    speechRate_ = storedRate > 0 ? storedRate : 180;
    voices_.setVoices(*s.availableVoices);
    voices_.setSelection(QString::fromStdString(
        keys::storedText(d_.defaults, keys::preferredVoice).value_or(keys::defaultVoice)));
    voicesWatch_.watch(s.availableVoices);
    connect(&voices_, &VoiceMenuModel::picked, this, &SpeechPanelModel::setVoice);
    connect(&dictionary_, &SpeechDictionaryModel::countChanged, this, &SpeechPanelModel::changed);
}

SpeechPanelModel::~SpeechPanelModel() = default;

QString SpeechPanelModel::hotkeyLabel() const {
    return QString::fromStdString(d_.speech.selectedHotkey().label);
}

QString SpeechPanelModel::microphoneName() const {
    return QString::fromStdString(d_.devices ? d_.devices->defaultInputName() : "Unknown Input");
}

QString SpeechPanelModel::activitySymbol() const {
    if (isListening()) return QStringLiteral("mic.fill");
    if (*d_.speech.isProcessingTranscription) return QStringLiteral("waveform");
    if (isSpeaking()) return QStringLiteral("speaker.wave.2.fill");
    return {};
}

QString SpeechPanelModel::activityText() const {
    if (isListening()) return tr("Listening…");
    if (*d_.speech.isProcessingTranscription) return tr("Processing…");
    if (isSpeaking()) return tr("Speaking…");
    return {};
}

QString SpeechPanelModel::activityColor() const {
    if (isListening()) return QStringLiteral("red");
    if (*d_.speech.isProcessingTranscription) return QStringLiteral("orange");
    if (isSpeaking()) return QStringLiteral("blue");
    return {};
}

QString SpeechPanelModel::interactionMode() const {
    return QString::fromUtf8(rawValue(*d_.speech.interactionMode()).data());
}

QString SpeechPanelModel::missingPermissions() const {
    QStringList missing;
    if (*d_.speech.micPermission != SpeechAuthorization::authorized) missing << tr("Mic");
    if (*d_.speech.speechPermission != SpeechAuthorization::authorized) missing << tr("Speech");
    if (!d_.speech.accessibilityGranted()) missing << tr("Accessibility");
    return missing.join(QStringLiteral(" + "));
}

double SpeechPanelModel::levelFraction() const {
    const double level = *d_.speech.audioLevel;
    return std::isfinite(level) ? std::clamp(level * 3, 0.0, 1.0) : 0.0;
}

QString SpeechPanelModel::levelColor() const {
    const double level = *d_.speech.audioLevel;
    if (level > 0.8) return QStringLiteral("red");
    if (level > 0.5) return QStringLiteral("orange");
    return QStringLiteral("green");
}

void SpeechPanelModel::setSpeakText(const QString& text) {
    if (text == speakText_) return;
    speakText_ = text;
    Q_EMIT changed();
}

QString SpeechPanelModel::speakIcon() const {
    if (isSpeaking()) return QStringLiteral("stop.fill");
    return *d_.speech.interactionMode() == SpeechInteractionMode::coach
               ? QStringLiteral("paperplane.fill")
               : QStringLiteral("speaker.wave.2.fill");
}

QString SpeechPanelModel::speakTint() const {
    if (isSpeaking()) return QStringLiteral("red");
    return *d_.speech.interactionMode() == SpeechInteractionMode::coach ? QStringLiteral("accent")
                                                                        : QStringLiteral("blue");
}

bool SpeechPanelModel::speakEnabled() const {
    // Untrimmed: a field of blanks may be spoken.
    return !speakText_.isEmpty() || isSpeaking();
}

QString SpeechPanelModel::inputMethod() const {
    return QString::fromStdString(
        keys::storedText(d_.defaults, keys::inputMethod).value_or("type"));
}

void SpeechPanelModel::shown() {
    d_.speech.refreshPermissions();
    dictionary_.load(d_.loadDictionary());
    if (d_.devices) d_.devices->refresh();
    double seconds = 5;
    if (d_.defaults.value(keys::listenDuration))
        seconds = static_cast<double>(d_.defaults.integerValue(keys::listenDuration));
    else if (d_.store)
        seconds = static_cast<double>(d_.store->read().listenDuration);
    listenDuration_ = std::clamp(seconds, 5.0, 120.0);
    Q_EMIT changed();
}

void SpeechPanelModel::applicationActivated() {
    d_.speech.refreshPermissions();
    if (d_.devices) d_.devices->refresh();
}

void SpeechPanelModel::press() {
    isPressing_ = true;
    Q_EMIT changed();
    d_.speech.beginHoldToTalk();
}

void SpeechPanelModel::release() {
    isPressing_ = false;
    Q_EMIT changed();
    d_.speech.endHoldToTalk();
}

void SpeechPanelModel::clearConversation() {
    d_.speech.clearConversation();
}

void SpeechPanelModel::chooseMode(const QString& mode) {
    if (const auto chosen = speechInteractionModeFrom(mode.toStdString()))
        d_.speech.setInteractionMode(*chosen);
}

void SpeechPanelModel::setSpeakCoachReplies(bool speak) {
    d_.speech.setSpeakCoachReplies(speak);
}

void SpeechPanelModel::toggleHotkey() {
    if (pushToTalkActive())
        d_.speech.stopPushToTalk();
    else
        d_.speech.startPushToTalk();
}

void SpeechPanelModel::requestPermissions() {
    d_.speech.requestPermissions();
}

void SpeechPanelModel::openPreferences(const QString& tab) {
    if (tab == QLatin1String("audio")) return d_.openPreferences(PreferencesTab::audio);
    if (tab == QLatin1String("speech")) return d_.openPreferences(PreferencesTab::speech);
    if (tab == QLatin1String("permissions")) return d_.openPreferences(PreferencesTab::permissions);
}

void SpeechPanelModel::submit() {
    if (!speakText_.isEmpty() && *d_.speech.interactionMode() == SpeechInteractionMode::coach) {
        d_.speech.sendTypedCoachPrompt(speakText_.toStdString());
        return setSpeakText({});
    }
    if (speakText_.isEmpty()) return;
    d_.speech.speak(speakText_.toStdString(), voices_.selection().toStdString(),
                    static_cast<int>(speechRate_), true);
    setSpeakText({});
}

void SpeechPanelModel::speakButton() {
    if (isSpeaking()) return d_.speech.stopSpeaking();
    submit();
}

void SpeechPanelModel::setVoice(const QString& name) {
    d_.defaults.setValue(keys::preferredVoice, name.toStdString());
}

void SpeechPanelModel::setSpeechRate(double wordsPerMinute) {
    if (!std::isfinite(wordsPerMinute)) return;
    const double rate = std::clamp(wordsPerMinute, 80.0, 400.0);
    if (rate == speechRate_) return;
    speechRate_ = rate;
    d_.defaults.setValue(keys::preferredRate, rate);
    Q_EMIT changed();
}

void SpeechPanelModel::setListenDuration(double seconds) {
    if (!std::isfinite(seconds)) return;
    const auto whole = static_cast<std::int64_t>(std::clamp(seconds, 5.0, 120.0));
    if (static_cast<double>(whole) == listenDuration_) return;
    listenDuration_ = static_cast<double>(whole);
    d_.defaults.setValue(keys::listenDuration, whole);
    if (d_.store) d_.store->edit([whole](Preferences& prefs) { prefs.listenDuration = whole; });
    Q_EMIT changed();
}

void SpeechPanelModel::setInputMethod(const QString& method) {
    const std::string value = method.toStdString();
    if (value != "type" && value != "paste") return;
    d_.defaults.setValue(keys::inputMethod, value);
    if (d_.store) d_.store->edit([&value](Preferences& prefs) { prefs.speechInputMethod = value; });
    Q_EMIT changed();
}

}  // namespace qivra::editor
