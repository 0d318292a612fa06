#include "coach/views/CoachSettingsModel.h"

#include <algorithm>
#include <cmath>

namespace tovira {
namespace {

using Provider = CoachConfig::Provider;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CoachSettingsModel::CoachSettingsModel(CoachSettingsStore& settings, OnDeviceModelRuntime& onDevice,
                                       QObject* parent)
    : QObject(parent),
      settings_(settings),
      onDeviceStatus_(onDevice),
      observer_(settings.addObserver([this](CoachSettingsStore::Field) { emit changed(); })) {}

CoachSettingsModel::~CoachSettingsModel() {
    settings_.removeObserver(observer_);
}

QString CoachSettingsModel::providerRowLabel(Provider provider) const {
    const QString label = qt(menuLabel(provider));
    if (provider == settings_.provider() || CoachConfig::isKeylessProvider(provider) ||
        !settings_.hasSavedKey(provider))
        return label;
    return label + QString::fromUtf8(keySavedMark);
}

QStringList CoachSettingsModel::providerRows() const {
    QStringList rows;
    for (const Provider provider : CoachConfig::selectableProviders)
        rows.append(providerRowLabel(provider));
    return rows;
}

int CoachSettingsModel::providerIndex() const {
    const auto& all = CoachConfig::selectableProviders;
    const auto found = std::find(all.begin(), all.end(), settings_.provider());
    // A stored provider that is not offered here selects no row.
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

QString CoachSettingsModel::detailsKind() const {
    switch (settings_.provider()) {
        case Provider::apple:
            return QStringLiteral("apple");
        case Provider::local:
            return QStringLiteral("local");
        case Provider::custom:
            return QStringLiteral("custom");
        default:
            return QStringLiteral("cloud");
    }
}

QString CoachSettingsModel::sectionTitle() const {
    return qt(shortName(settings_.provider()));
}

QString CoachSettingsModel::keyCaption() const {
    switch (settings_.provider()) {
        case Provider::openai:
            return QStringLiteral(
                "Stored in the keyring for OpenAI only. Switching to Anthropic or Gemini will not "
                "overwrite this key.");
        case Provider::anthropic:
            return QStringLiteral(
                "Stored in the keyring for Anthropic only. Your OpenAI and Gemini keys stay "
                "saved.");
        case Provider::gemini:
            return QStringLiteral(
                "Stored in the keyring for Google Gemini only. Get a key from Google AI Studio.");
        case Provider::custom:
            return QStringLiteral(
                "Required for most cloud APIs. Leave blank only if your endpoint does not use "
                "authentication.");
        default:
            return {};
    }
}

QString CoachSettingsModel::endpointTitle() const {
    switch (settings_.provider()) {
        case Provider::local:
            return QStringLiteral("Ollama Endpoint");
        case Provider::custom:
            return QStringLiteral("API Endpoint (required)");
        default:
            return QStringLiteral("Custom Endpoint (optional)");
    }
}

QString CoachSettingsModel::endpointPlaceholder() const {
    switch (settings_.provider()) {
        case Provider::local:
            return QStringLiteral("http://localhost:11434/api/chat");
        case Provider::custom:
            return QStringLiteral("https://api.example.com/v1/chat/completions");
        default:
            return QStringLiteral("Leave blank for provider default");
    }
}

QString CoachSettingsModel::endpointCaption() const {
    switch (settings_.provider()) {
        case Provider::openai:
            return QStringLiteral(
                "Leave blank for OpenAI. For an OpenAI-compatible proxy, paste that URL.");
        case Provider::anthropic:
            return QStringLiteral(
                "Leave blank for Anthropic. Advanced users can point at a compatible proxy.");
        case Provider::gemini:
            return QStringLiteral(
                "Leave blank for Google Gemini. Override only if you use a proxy.");
        case Provider::local:
            return QStringLiteral(
                "Leave blank for localhost Ollama. Change only if Ollama runs elsewhere.");
        case Provider::custom:
            return QStringLiteral(
                "Custom API uses the OpenAI chat-completions format. Paste any compatible endpoint "
                "\u2014 Gemini "
                "OpenAI-compat, Together, Groq, a self-hosted server, etc.");
        default:
            return {};
    }
}

void CoachSettingsModel::setEndpoint(const QString& endpoint) {
    settings_.setCustomEndpoint(endpoint.toStdString());
}

void CoachSettingsModel::setModel(const QString& model) {
    settings_.setModel(model.toStdString());
}

QStringList CoachSettingsModel::presetLabels() const {
    QStringList labels;
    for (const auto& preset : CoachConfig::knownModels(settings_.provider()))
        labels.append(qt(preset.label));
    return labels;
}

int CoachSettingsModel::presetIndex() const {
    const auto& presets = CoachConfig::knownModels(settings_.provider());
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].id == settings_.model()) return static_cast<int>(i);
    return -1;
}

QString CoachSettingsModel::modelFieldLabel() const {
    return qt(CoachConfig::modelFieldLabel(settings_.provider()));
}

void CoachSettingsModel::setDraftKey(const QString& key) {
    if (key == draftKey_) return;
    draftKey_ = key;
    emit draftKeyChanged();
}

void CoachSettingsModel::setShowKey(bool shown) {
    if (shown == showKey_) return;
    showKey_ = shown;
    emit draftKeyChanged();
}

QString CoachSettingsModel::keyPlaceholder() const {
    if (settings_.keyState() == CoachSettingsStore::KeyState::reading)
        return QStringLiteral("Waiting for the keyring\u2026");
    return hasSavedKey() ? QStringLiteral("Key saved \u2014 type a new key to replace it")
                         : QStringLiteral("Paste your API key here");
}

void CoachSettingsModel::setTemperature(double temperature) {
    const double stepped = std::round(std::clamp(temperature, 0.0, 1.2) * 10.0) / 10.0;
    settings_.setTemperature(stepped);
}

QString CoachSettingsModel::temperatureText() const {
    return QString::number(temperature(), 'f', 1);
}

void CoachSettingsModel::setMaxTokens(int maxTokens) {
    const int stepped =
        static_cast<int>(std::lround(std::clamp(maxTokens, 256, 8192) / 256.0)) * 256;
    settings_.setMaxTokens(stepped);
}

void CoachSettingsModel::commitDraftKey() {
    const std::string typed = draftKey_.toStdString();
    const std::string trimmed = draftKey_.trimmed().toStdString();
    setDraftKey(QString());
    if (trimmed.empty() || trimmed == settings_.apiKey()) return;
    settings_.setApiKey(typed);
}

void CoachSettingsModel::chooseProvider(int row) {
    const auto& all = CoachConfig::selectableProviders;
    if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return;
    commitDraftKey();
    settings_.selectProvider(all[static_cast<std::size_t>(row)]);
    useCustomModel_ = false;
    if (settings_.provider() == Provider::apple) onDeviceStatus_.checkAgain();
    emit changed();
}

void CoachSettingsModel::loadFromStore() {
    setDraftKey(QString());
    const bool hasModel = !QString::fromStdString(settings_.model()).trimmed().isEmpty();
    useCustomModel_ = settings_.provider() != Provider::custom && presetIndex() < 0 && hasModel;
    settings_.readKeyAgain();
    onDeviceStatus_.checkAgain();
    emit changed();
}

void CoachSettingsModel::clearKey() {
    setDraftKey(QString());
    settings_.setApiKey("");
}

void CoachSettingsModel::useCustomModelID() {
    useCustomModel_ = true;
    emit changed();
}

void CoachSettingsModel::usePresets() {
    settings_.setModel(CoachConfig::defaultModel(settings_.provider()));
    useCustomModel_ = false;
    emit changed();
}

void CoachSettingsModel::pickPreset(int row) {
    const auto& presets = CoachConfig::knownModels(settings_.provider());
    if (row < 0 || static_cast<std::size_t>(row) >= presets.size()) return;
    settings_.setModel(presets[static_cast<std::size_t>(row)].id);
}

}  // namespace tovira
