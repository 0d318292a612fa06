#include "editor/speech/SpeechPreferencesModel.h"

#include <cmath>
#include <tuple>

#include "editor/speech/CloudSpeech.h"
#include "editor/speech/SpeechKeyField.h"
#include "editor/speech/SpeechSettings.h"

namespace qivra::editor {

namespace keys = speech_settings;

namespace {

// The fifteen fields the speech manager reads from the user defaults.
auto mirrored(const Preferences& p) {
    return std::tie(p.speechVoice, p.speechRate, p.listenLanguage, p.listenDuration,
                    p.listenOnDevice, p.ttsProvider, p.sttProvider, p.whisperModelPath,
                    p.whisperModelSize, p.openaiTTSVoice, p.openaiTTSModel, p.elevenLabsVoiceID,
                    p.customTTSEndpoint, p.customSTTEndpoint, p.speechInputMethod);
}
using Mirrored = std::tuple<std::string, std::int64_t, std::string, std::int64_t, bool, std::string,
                            std::string, std::string, std::string, std::string, std::string,
                            std::string, std::string, std::string, std::string>;

using Choice = std::pair<const char*, const char*>;  // label, stored value

QVariantList choices(std::initializer_list<Choice> list) {
    QVariantList out;
    for (const auto& [label, value] : list)
        out.push_back(QVariantMap{{"text", QObject::tr(label)}, {"value", QString(value)}});
    return out;
}

// The stored value when `list` offers it, else "".
QString known(const QVariantList& list, const std::string& stored) {
    const QString value = QString::fromStdString(stored);
    for (const auto& entry : list)
        if (entry.toMap().value("value").toString() == value) return value;
    return {};
}

}  // namespace

SpeechPreferencesModel::SpeechPreferencesModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(std::move(dependencies)),
      watch_([this] {
          voices_.reset();
          Q_EMIT changed();
      }),
      elevenLabsKey_(makeSpeechKeyField(d_.secrets, elevenLabsKeyAccount, d_.keyringCalls, this)),
      metaKey_(makeSpeechKeyField(d_.secrets, metaKeyAccount, d_.keyringCalls, this)),
      googleKey_(makeSpeechKeyField(d_.secrets, googleKeyAccount, d_.keyringCalls, this)) {
    auto& s = d_.speech;
    watch_.watch(s.voiceWakeActive, s.voiceWakePhrase, s.selectedHotkeyID(), s.pushToTalkActive,
                 s.availableVoices);
    if (auto* whisper = d_.whisper)
        watch_.watch(whisper->isDownloading, whisper->downloadProgress, whisper->statusMessage);
}

SpeechPreferencesModel::~SpeechPreferencesModel() = default;

QString SpeechPreferencesModel::downloadText() const {
    if (!downloading()) return {};
    return QString::fromStdString(*d_.whisper->statusMessage) + " " +
           QString::number(static_cast<int>(*d_.whisper->downloadProgress * 100)) + "%";
}

void SpeechPreferencesModel::cancelDownload() {
    if (d_.whisper) d_.whisper->cancelDownload();
}

QVariantMap SpeechPreferencesModel::values() const {
    const Preferences& p = prefs();
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    return {{"speechEnabled", p.speechEnabled},
            {"speechVoice", text(p.speechVoice)},
            {"speechRate", static_cast<double>(p.speechRate)},
            {"speechVolume", p.speechVolume},
            {"ttsProvider", text(p.ttsProvider)},
            {"openaiTTSVoice", text(p.openaiTTSVoice)},
            {"openaiTTSModel", text(p.openaiTTSModel)},
            {"elevenLabsVoiceID", text(p.elevenLabsVoiceID)},
            {"customTTSEndpoint", text(p.customTTSEndpoint)},
            {"listenLanguage", text(p.listenLanguage)},
            {"listenDuration", static_cast<double>(p.listenDuration)},
            {"listenOnDevice", p.listenOnDevice},
            {"sttProvider", text(p.sttProvider)},
            {"whisperModelPath", text(p.whisperModelPath)},
            {"whisperModelSize", text(p.whisperModelSize)},
            {"customSTTEndpoint", text(p.customSTTEndpoint)},
            {"pushToTalkEnabled", p.pushToTalkEnabled}};
}

QVariantList SpeechPreferencesModel::ttsProviders() {
    // Linux speaks the "apple" provider with espeak-ng; the stored value stays.
    return choices({{"System voices (espeak-ng)", "apple"},
                    {"OpenAI TTS", "openai"},
                    {"ElevenLabs", "elevenlabs"},
                    {"Custom Endpoint", "custom"}});
}

QVariantList SpeechPreferencesModel::sttProviders() {
    return choices({{"Built-in (offline)", "apple"},
                    {"Whisper (Local)", "whisper-local"},
                    {"OpenAI Whisper (API)", "openai-whisper"},
                    {"Meta Muse (API)", "meta"},
                    {"Google Transcribe (API)", "google"},
                    {"Custom Endpoint", "custom"}});
}

QVariantList SpeechPreferencesModel::languages() {
    return choices({{"English (US)", "en-US"},
                    {"English (UK)", "en-GB"},
                    {"Spanish", "es-ES"},
                    {"French", "fr-FR"},
                    {"German", "de-DE"},
                    {"Japanese", "ja-JP"},
                    {"Chinese (Mandarin)", "zh-CN"},
                    {"Korean", "ko-KR"},
                    {"Portuguese (BR)", "pt-BR"},
                    {"Italian", "it-IT"}});
}

QVariantList SpeechPreferencesModel::modelSizes() {
    return choices({{"Tiny (fast, less accurate)", "tiny"},
                    {"Base (balanced)", "base"},
                    {"Small (good accuracy)", "small"},
                    {"Medium (high accuracy)", "medium"},
                    {"Large (best accuracy)", "large"}});
}

QVariantList SpeechPreferencesModel::openAIVoices() {
    return choices({{"Alloy", "alloy"},
                    {"Echo", "echo"},
                    {"Fable", "fable"},
                    {"Onyx", "onyx"},
                    {"Nova", "nova"},
                    {"Shimmer", "shimmer"}});
}

QVariantList SpeechPreferencesModel::openAIModels() {
    return choices({{"TTS-1 (Fast)", "tts-1"}, {"TTS-1-HD (Quality)", "tts-1-hd"}});
}

QVariantList SpeechPreferencesModel::inputMethods() {
    return choices({{"Speech-to-Text", "type"}, {"Speech to Clipboard then Paste", "paste"}});
}

QVariantList SpeechPreferencesModel::hotkeys() {
    QVariantList out;
    for (const auto& preset : HotkeyPreset::presets())
        out.push_back(QVariantMap{{"text", QString::fromStdString(preset.label)},
                                  {"value", QString::fromStdString(preset.id)}});
    return out;
}

QVariantList SpeechPreferencesModel::voices() const {
    if (voices_) return *voices_;
    QVariantList& out = voices_.emplace();
    for (const auto& voice : *d_.speech.availableVoices)
        out.push_back(
            QVariantMap{{"text", QString::fromStdString(voice.name + " (" + voice.language + ")")},
                        {"value", QString::fromStdString(voice.name)}});
    return out;
}

QString SpeechPreferencesModel::ttsSection() const {
    return known(ttsProviders(), prefs().ttsProvider);
}

QString SpeechPreferencesModel::sttSection() const {
    return known(sttProviders(), prefs().sttProvider);
}

QString SpeechPreferencesModel::rateLabel() const {
    return tr("%1 wpm").arg(prefs().speechRate);
}

QString SpeechPreferencesModel::volumeLabel() const {
    const double percent = prefs().speechVolume * 100;
    return QStringLiteral("%1%").arg(
        std::isfinite(percent) ? static_cast<long long>(std::trunc(percent)) : 0);
}

QString SpeechPreferencesModel::durationLabel() const {
    return tr("Listen duration: %1s").arg(prefs().listenDuration);
}

QString SpeechPreferencesModel::inputMethod() const {
    return QString::fromStdString(
        keys::storedText(d_.defaults, keys::inputMethod).value_or("type"));
}

void SpeechPreferencesModel::write(const std::function<void(Preferences&)>& change) {
    const Mirrored before = mirrored(prefs());
    const bool pushToTalkBefore = prefs().pushToTalkEnabled;
    d_.prefs.edit(change);
    if (Mirrored(mirrored(prefs())) != before) syncSpeechDefaults();
    if (prefs().pushToTalkEnabled != pushToTalkBefore) {
        if (prefs().pushToTalkEnabled)
            d_.speech.startPushToTalk();
        else
            d_.speech.stopPushToTalk();
    }
    Q_EMIT changed();
}

void SpeechPreferencesModel::syncSpeechDefaults() {
    const Preferences& p = prefs();
    auto& defaults = d_.defaults;
    defaults.setValue(keys::preferredVoice, p.speechVoice);
    defaults.setValue(keys::preferredRate, static_cast<double>(p.speechRate));
    defaults.setValue(keys::listenLanguage, p.listenLanguage);
    defaults.setValue(keys::listenDuration, p.listenDuration);
    defaults.setValue(keys::listenOnDevice, p.listenOnDevice);
    defaults.setValue(keys::ttsProvider, p.ttsProvider);
    defaults.setValue(keys::sttProvider, p.sttProvider);
    defaults.setValue(keys::whisperModelPath, p.whisperModelPath);
    defaults.setValue(keys::whisperModelSize, p.whisperModelSize);
    defaults.setValue("openaiTTSVoice", p.openaiTTSVoice);
    defaults.setValue("openaiTTSModel", p.openaiTTSModel);
    defaults.setValue("elevenLabsVoiceID", p.elevenLabsVoiceID);
    defaults.setValue("customTTSEndpoint", p.customTTSEndpoint);
    defaults.setValue("customSTTEndpoint", p.customSTTEndpoint);
    defaults.setValue(keys::inputMethod, p.speechInputMethod);
}

void SpeechPreferencesModel::appear() {
    const std::string method = inputMethod().toStdString();
    write([&method](Preferences& p) { p.speechInputMethod = method; });
    syncSpeechDefaults();
    const bool active = *d_.speech.pushToTalkActive;
    write([active](Preferences& p) { p.pushToTalkEnabled = active; });
    const HotkeyPreset& preset = d_.speech.selectedHotkey();
    write([&preset](Preferences& p) { p.pushToTalkKeyCode = preset.keyCode; });
    write([&preset](Preferences& p) {
        p.pushToTalkModifiers = static_cast<std::int64_t>(preset.modifiers);
    });
}

void SpeechPreferencesModel::setText(const QString& field, const QString& value) {
    std::string Preferences::*member = nullptr;
    for (const auto& [name, pointer] :
         std::initializer_list<std::pair<const char*, std::string Preferences::*>>{
             {"speechVoice", &Preferences::speechVoice},
             {"ttsProvider", &Preferences::ttsProvider},
             {"openaiTTSVoice", &Preferences::openaiTTSVoice},
             {"openaiTTSModel", &Preferences::openaiTTSModel},
             {"elevenLabsVoiceID", &Preferences::elevenLabsVoiceID},
             {"customTTSEndpoint", &Preferences::customTTSEndpoint},
             {"listenLanguage", &Preferences::listenLanguage},
             {"sttProvider", &Preferences::sttProvider},
             {"whisperModelPath", &Preferences::whisperModelPath},
             {"whisperModelSize", &Preferences::whisperModelSize},
             {"customSTTEndpoint", &Preferences::customSTTEndpoint}})
        if (field == QLatin1String(name)) member = pointer;
    if (!member) return;
    const std::string text = value.toStdString();
    write([member, &text](Preferences& p) { p.*member = text; });
}

void SpeechPreferencesModel::setFlag(const QString& field, bool on) {
    bool Preferences::*member = nullptr;
    if (field == QLatin1String("speechEnabled")) member = &Preferences::speechEnabled;
    if (field == QLatin1String("listenOnDevice")) member = &Preferences::listenOnDevice;
    if (field == QLatin1String("pushToTalkEnabled")) member = &Preferences::pushToTalkEnabled;
    if (!member) return;
    write([member, on](Preferences& p) { p.*member = on; });
}

void SpeechPreferencesModel::setNumber(const QString& field, double value) {
    if (!std::isfinite(value)) return;
    if (field == QLatin1String("speechRate")) {
        const auto rate = static_cast<std::int64_t>(std::clamp(value, 50.0, 400.0));
        return write([rate](Preferences& p) { p.speechRate = rate; });
    }
    if (field == QLatin1String("listenDuration")) {
        const auto seconds = static_cast<std::int64_t>(std::clamp(value, 5.0, 120.0));
        return write([seconds](Preferences& p) { p.listenDuration = seconds; });
    }
    if (field == QLatin1String("speechVolume")) {
        const double volume = std::clamp(value, 0.0, 1.0);
        return write([volume](Preferences& p) { p.speechVolume = volume; });
    }
}

void SpeechPreferencesModel::setInputMethod(const QString& method) {
    const std::string value = method.toStdString();
    if (value != "type" && value != "paste") return;
    d_.defaults.setValue(keys::inputMethod, value);
    if (prefs().speechInputMethod != value)
        write([&value](Preferences& p) { p.speechInputMethod = value; });
    Q_EMIT changed();
}

void SpeechPreferencesModel::test() {
    syncSpeechDefaults();
    d_.speech.speak(testText, prefs().speechVoice, static_cast<int>(prefs().speechRate), false);
}

void SpeechPreferencesModel::setVoiceWake(bool on) {
    if (on)
        d_.speech.startVoiceWake(true);
    else
        d_.speech.stopVoiceWake();
    Q_EMIT changed();
}

void SpeechPreferencesModel::setWakePhrase(const QString& phrase) {
    const std::string text = phrase.toStdString();
    d_.speech.voiceWakePhrase.set(text);
    d_.defaults.setValue(keys::voiceWakePhrase, text);
}

void SpeechPreferencesModel::chooseHotkey(const QString& id) {
    d_.speech.setSelectedHotkeyID(id.toStdString());
    const HotkeyPreset& preset = d_.speech.selectedHotkey();
    write([&preset](Preferences& p) {
        p.pushToTalkKeyCode = preset.keyCode;
        p.pushToTalkModifiers = static_cast<std::int64_t>(preset.modifiers);
    });
    if (*d_.speech.pushToTalkActive) {
        d_.speech.stopPushToTalk();
        d_.speech.startPushToTalk();
    }
}

}  // namespace qivra::editor
