#include "coach/core/CoachSettingsStore.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "coach/core/CoachJson.h"
#include "coach/core/CoachText.h"
#include "coach/core/LLMClient.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/KeepAside.h"
#include "platform/files/PrivateFolder.h"

namespace tovira {

using Provider = CoachConfig::Provider;
using nlohmann::json;

// What settings.json holds; never the key.
struct CoachSettingsStore::PersistedSettings {
    Provider provider = Provider::openai;
    std::string model;
    std::string customEndpoint;
    double temperature = 0;
    int maxTokens = 0;
    std::optional<std::map<std::string, ProviderProfile>> profiles;
    std::optional<bool> userChoseProvider;
};

CoachSettingsStore::CoachSettingsStore(qivra::platform::SecretStore& secrets,
                                       std::filesystem::path storageFolder,
                                       PlatformVersion platformVersion, std::string keychainService,
                                       std::string keychainAccount)
    : secrets_(secrets),
      storageFolder_(std::move(storageFolder)),
      platformVersion_(platformVersion),
      keychainService_(std::move(keychainService)),
      keychainAccount_(std::move(keychainAccount)) {
    const CoachConfig initial = CoachConfig::defaultConfig(platformVersion_);
    provider_ = initial.provider;
    model_ = initial.model;
    temperature_ = initial.temperature;
    maxTokens_ = initial.maxTokens;

    if (auto stored = readSettingsFile()) {
        provider_ = stored->provider;
        model_ = stored->model;
        customEndpoint_ = stored->customEndpoint;
        temperature_ = stored->temperature;
        maxTokens_ = stored->maxTokens;
        providerProfiles_ = stored->profiles.value_or(std::map<std::string, ProviderProfile>{});
        storeCurrentProfile();
        // Systems with an on-device model start on it until the user picks.
        if (stored->userChoseProvider != true && platformVersion_ >= onDeviceFrameworkVersion &&
            provider_ != Provider::apple) {
            provider_ = Provider::apple;
            model_ = CoachConfig::defaultModel(Provider::apple);
            storeCurrentProfile();
            save(false);
        }
    }
    migrateOldKey();
    apiKey_ = readKey(accountName(provider_)).value_or("");
}

// --- published values -------------------------------------------------------

void CoachSettingsStore::setProvider(Provider provider) {
    provider_ = provider;
    changed(Field::provider);
}

void CoachSettingsStore::setModel(std::string model) {
    model_ = std::move(model);
    changed(Field::model);
}

void CoachSettingsStore::setCustomEndpoint(std::string endpoint) {
    customEndpoint_ = std::move(endpoint);
    changed(Field::customEndpoint);
}

void CoachSettingsStore::setTemperature(double temperature) {
    temperature_ = temperature;
    changed(Field::temperature);
}

void CoachSettingsStore::setMaxTokens(int maxTokens) {
    maxTokens_ = maxTokens;
    changed(Field::maxTokens);
}

void CoachSettingsStore::setApiKey(std::string key) {
    apiKey_ = std::move(key);
    changed(Field::apiKey);
}

void CoachSettingsStore::changed(Field field) {
    if (!isApplyingProvider_) {
        switch (field) {
            case Field::model:
            case Field::customEndpoint:
                storeCurrentProfile();
                saveKeepingStoredFlag();
                break;
            case Field::provider:
            case Field::temperature:
            case Field::maxTokens:
                saveKeepingStoredFlag();
                break;
            case Field::apiKey:
                writeKey(apiKey_, accountName(provider_));
                break;
        }
    }
    // Copy: an observer may add or remove observers.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers)
        observer(field);
}

int CoachSettingsStore::addObserver(Observer observer) {
    observers_.emplace(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void CoachSettingsStore::removeObserver(int id) {
    observers_.erase(id);
}

void CoachSettingsStore::selectProvider(Provider provider) {
    if (provider == provider_) return;
    storeCurrentProfile();
    // A key typed but not yet stored reaches the keyring before we leave. An
    // empty key is not written: clearing it already deleted the item, and an
    // empty key after a failed keyring read must not delete the stored one.
    if (!trimmedWhitespace(apiKey_).empty()) writeKey(apiKey_, accountName(provider_));
    isApplyingProvider_ = true;
    setProvider(provider);
    if (auto profile = providerProfiles_.find(std::string(storageID(provider)));
        profile != providerProfiles_.end()) {
        const ProviderProfile restored = profile->second;
        setModel(restored.model);
        setCustomEndpoint(restored.customEndpoint);
    } else {
        setModel(CoachConfig::defaultModel(provider));
        setCustomEndpoint("");
    }
    setApiKey(readKey(accountName(provider)).value_or(""));
    isApplyingProvider_ = false;
    save(true);
}

// --- reading ----------------------------------------------------------------

CoachConfig CoachSettingsStore::config() const {
    CoachConfig config;
    config.provider = provider_;
    config.apiKey = trimmedWhitespace(apiKey_);
    config.model = trimmedWhitespace(model_);
    config.customEndpoint = trimmedWhitespace(customEndpoint_);
    config.temperature = temperature_;
    config.maxTokens = maxTokens_;
    return config;
}

bool CoachSettingsStore::hasSavedKey(Provider provider) const {
    return CoachConfig::isKeylessProvider(provider) || !savedAPIKey(provider).empty();
}

std::string CoachSettingsStore::savedAPIKey(Provider provider) const {
    if (provider == provider_) return trimmedWhitespace(apiKey_);
    return trimmedWhitespace(readKey(accountName(provider)).value_or(""));
}

std::filesystem::path CoachSettingsStore::storageDirectory() const {
    qivra::platform::createPrivateFolders(storageFolder_);  // a failure shows in the next write
    return storageFolder_;
}

std::filesystem::path CoachSettingsStore::settingsURL() const {
    return storageDirectory() / settingsFileName;
}

std::filesystem::path CoachSettingsStore::conversationURL(
    const std::string& conversationNamespace) const {
    return storageDirectory() / (conversationNamespace + "-conversations.json");
}

std::optional<std::string> CoachSettingsStore::endpoint(Provider, const LLMClient& client) const {
    return client.endpointURL(config());
}

// --- keyring ----------------------------------------------------------------

std::string CoachSettingsStore::accountName(Provider provider) const {
    return keychainAccount_ + "." + std::string(storageID(provider));
}

std::optional<std::string> CoachSettingsStore::readKey(const std::string& account) const {
    auto result = secrets_.read(keychainService_, account);
    if (!result.ok() || !isValidUtf8(result.secret)) return std::nullopt;
    return std::move(result.secret);
}

void CoachSettingsStore::writeKey(const std::string& key, const std::string& account) {
    const std::string value = trimmedWhitespace(key);
    // Failures leave the key in apiKey until the next attempt; the keyring's
    // message never holds the key.
    if (value.empty()) {
        secrets_.remove(keychainService_, account);
    } else {
        secrets_.store(keychainService_, account, value);
    }
}

void CoachSettingsStore::migrateOldKey() {
    const auto oldKey = readKey(keychainAccount_);
    if (!oldKey || oldKey->empty()) return;
    const std::string account = accountName(provider_);
    // Only a missing item is filled; an item that failed to read is not.
    if (secrets_.read(keychainService_, account).isNotFound()) writeKey(*oldKey, account);
}

// --- settings.json ----------------------------------------------------------

void CoachSettingsStore::storeCurrentProfile() {
    providerProfiles_[std::string(storageID(provider_))] = {model_, customEndpoint_};
}

std::optional<CoachSettingsStore::PersistedSettings> CoachSettingsStore::readSettingsFile() const {
    std::ifstream file(settingsURL(), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    try {
        const json j = json::parse(contents.str());
        PersistedSettings settings;
        settings.provider = decodeField<Provider>(j, "provider");
        settings.model = decodeField<std::string>(j, "model");
        settings.customEndpoint = decodeField<std::string>(j, "customEndpoint");
        settings.temperature = decodeField<double>(j, "temperature");
        settings.maxTokens = decodeField<int>(j, "maxTokens");
        if (auto profiles = j.find("profiles"); profiles != j.end() && !profiles->is_null()) {
            settings.profiles.emplace();
            for (const auto& [id, profile] : requireObject(*profiles).items()) {
                settings.profiles->emplace(
                    id, ProviderProfile{decodeField<std::string>(profile, "model"),
                                        decodeField<std::string>(profile, "customEndpoint")});
            }
        }
        settings.userChoseProvider = decodeOptionalField<bool>(j, "userChoseProvider");
        return settings;
    } catch (const std::exception&) {
        // Undecodable: keep the initial values, and move the file aside so
        // the next save cannot replace what the user had with defaults.
        try {
            qivra::platform::keepAside(settingsURL(), qivra::platform::SystemClock().now());
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
}

void CoachSettingsStore::save(std::optional<bool> userChoseProvider) {
    storeCurrentProfile();
    // A temperature that is not a number cannot be written as JSON; the
    // setting then stays in memory only.
    if (!std::isfinite(temperature_)) return;
    json profiles = json::object();
    for (const auto& [id, profile] : providerProfiles_) {
        profiles[id] = {{"model", profile.model}, {"customEndpoint", profile.customEndpoint}};
    }
    json j = {{"provider", provider_},
              {"model", model_},
              {"customEndpoint", customEndpoint_},
              {"temperature", temperature_},
              {"maxTokens", maxTokens_},
              {"profiles", std::move(profiles)}};
    if (userChoseProvider) j["userChoseProvider"] = *userChoseProvider;
    try {
        qivra::platform::writeFileAtomically(settingsURL(), j.dump());
    } catch (const std::exception&) {  // also text that is not UTF-8
        // The settings stay in memory until the next save succeeds.
    }
}

void CoachSettingsStore::saveKeepingStoredFlag() {
    const auto stored = readSettingsFile();
    save(stored ? stored->userChoseProvider : std::nullopt);
}

}  // namespace tovira
