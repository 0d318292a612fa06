#include "editor/speech/AudioPreferencesModel.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace qivra::editor {

namespace {

QVariantList pickerRows(const std::vector<AudioDeviceInfo>& devices) {
    QVariantList rows;
    for (const auto& device : devices)
        rows.push_back(QVariantMap{{"text", QString::fromStdString(device.name)},
                                   {"value", static_cast<qulonglong>(device.id)}});
    return rows;
}

int rowOf(const std::vector<AudioDeviceInfo>& devices, std::uint32_t id) {
    const auto found =
        std::find_if(devices.begin(), devices.end(),
                     [id](const AudioDeviceInfo& device) { return device.id == id; });
    return found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
}

}  // namespace

AudioPreferencesModel::AudioPreferencesModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(std::move(dependencies)), watch_([this] { Q_EMIT changed(); }) {
    auto& devices = d_.devices;
    watch_.watch(devices.inputDevices, devices.outputDevices, devices.defaultInputDeviceID,
                 devices.defaultOutputDeviceID, devices.lastError);
    watch_.watch(d_.speech.isSpeaking, d_.speech.microphoneTestActive,
                 d_.speech.microphoneTestLevel, d_.speech.microphoneTestResult);
}

QVariantList AudioPreferencesModel::outputs() const {
    return pickerRows(*d_.devices.outputDevices);
}

QVariantList AudioPreferencesModel::inputs() const {
    return pickerRows(*d_.devices.inputDevices);
}

int AudioPreferencesModel::outputIndex() const {
    return rowOf(*d_.devices.outputDevices, *d_.devices.defaultOutputDeviceID);
}

int AudioPreferencesModel::inputIndex() const {
    return rowOf(*d_.devices.inputDevices, *d_.devices.defaultInputDeviceID);
}

QString AudioPreferencesModel::outputName() const {
    return QString::fromStdString(d_.devices.defaultOutputName());
}

double AudioPreferencesModel::meterFraction() const {
    const double level = *d_.speech.microphoneTestLevel;
    return std::isfinite(level) ? std::clamp(level * 3.5, 0.0, 1.0) : 0.0;
}

QString AudioPreferencesModel::errorText() const {
    if (const auto& error = *d_.devices.lastError; error && !error->empty())
        return QString::fromStdString(*error);
    return soundSettingsFailure_;
}

void AudioPreferencesModel::appear() {
    d_.devices.refresh();
    d_.speech.refreshPermissions();
}

void AudioPreferencesModel::chooseOutput(int index) {
    const auto& devices = *d_.devices.outputDevices;
    if (index >= 0 && index < static_cast<int>(devices.size()))
        d_.devices.setDefaultOutputDevice(devices[static_cast<std::size_t>(index)].id);
}

void AudioPreferencesModel::chooseInput(int index) {
    const auto& devices = *d_.devices.inputDevices;
    if (index >= 0 && index < static_cast<int>(devices.size()))
        d_.devices.setDefaultInputDevice(devices[static_cast<std::size_t>(index)].id);
}

void AudioPreferencesModel::speakerTest() {
    if (isSpeaking()) return d_.speech.stopSpeaking();
    d_.speech.testSpeaker();
}

void AudioPreferencesModel::microphoneTest() {
    if (microphoneTestActive()) return d_.speech.stopMicrophoneTest();
    d_.speech.startMicrophoneTest();
}

void AudioPreferencesModel::openSoundSettings() {
    const std::optional<std::string> failure =
        d_.settings ? d_.settings->openSettingsURL(soundSettingsURL)
                    : std::optional<std::string>(platform::SettingsOpener::cannotOpen);
    soundSettingsFailure_ = failure ? QString::fromStdString(*failure) : QString();
    Q_EMIT changed();
}

void AudioPreferencesModel::openPermissions() {
    d_.openPreferences(PreferencesTab::permissions);
}

}  // namespace qivra::editor
