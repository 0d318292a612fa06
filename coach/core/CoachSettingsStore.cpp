#include "coach/core/CoachSettingsStore.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "coach/core/CoachJson.h"
#include "coach/core/CoachText.h"
#include "coach/core/LLMClient.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/KeepAside.h"
#include "platform/files/PrivateFolder.h"

namespace tovira {

using Provider = CoachConfig::Provider;
using nlohmann::json;
using qivra::platform::SecretResult;

namespace {

bool holdsKey(const SecretResult& read) {
    return read.ok() && isValidUtf8(read.secret) && !trimmedWhitespace(read.secret).empty();
}

}  // namespace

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
                                       std::string keychainAccount,
                                       std::optional<qivra::platform::Offload> keyringCalls)
    : secrets_(secrets),
      storageFolder_(std::move(storageFolder)),
      platformVersion_(platformVersion),
      keychainService_(std::move(keychainService)),
      keychainAccount_(std::move(keychainAccount)),
      keyringCalls_(keyringCalls),
      self_(std::make_shared<CoachSettingsStore*>(this)) {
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
    readKey(provider_);
    // The other rows' "key saved" marks.
    for (const Provider provider : CoachConfig::selectableProviders) {
        if (provider == provider_ || CoachConfig::isKeylessProvider(provider)) continue;
        callKeyring([&secrets = secrets_, service = keychainService_,
                     account = accountName(provider)] { return secrets.read(service, account); },
                    [this, provider](const SecretResult& result) {
                        if (result.isFailure()) return;
                        savedKeys_[provider] = holdsKey(result);
                        observers_.notify(Field::apiKey);
                    });
    }
}

CoachSettingsStore::~CoachSettingsStore() = default;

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
    std::string previous = std::exchange(apiKey_, std::move(key));
    ++keyGeneration_;  // a read still under way would undo this
    const bool wasReading = keyState_ == KeyState::reading;
    keyState_ = KeyState::known;
    keyMessage_.clear();
    writeKey(apiKey_, provider_, std::move(previous));
    observers_.notify(Field::apiKey);
    if (wasReading) keyReadEnded();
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
            case Field::apiKey:  // setApiKey writes the keyring itself
                break;
        }
    }
    observers_.notify(field);
}

void CoachSettingsStore::selectProvider(Provider provider) {
    if (provider == provider_) return;
    storeCurrentProfile();
    // A key typed but not yet stored reaches the keyring before we leave. An
    // empty key is not written: clearing it already deleted the item, and an
    // empty key after a failed keyring read must not delete the stored one.
    if (!trimmedWhitespace(apiKey_).empty()) writeKey(apiKey_, provider_, {});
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
    isApplyingProvider_ = false;
    readKey(provider);
    // Without a worker the answer is in and has been told.
    if (keyState_ == KeyState::reading) observers_.notify(Field::apiKey);
    save(true);
}

// --- reading ----------------------------------------------------------------

bool CoachSettingsStore::needsProvider() const {
    if (CoachConfig::isKeylessProvider(provider_)) return false;
    if (provider_ == Provider::custom && !trimmedWhitespace(customEndpoint_).empty()) return false;
    return keyState_ == KeyState::known && trimmedWhitespace(apiKey_).empty();
}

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
    if (CoachConfig::isKeylessProvider(provider)) return true;
    if (provider == provider_) return !trimmedWhitespace(apiKey_).empty();
    const auto saved = savedKeys_.find(provider);
    return saved != savedKeys_.end() && saved->second;
}

std::string CoachSettingsStore::storedKey(Provider provider) const {
    const SecretResult result = secrets_.read(keychainService_, accountName(provider));
    return holdsKey(result) ? trimmedWhitespace(result.secret) : std::string();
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

void CoachSettingsStore::callKeyring(KeyringWork work, KeyringAnswer answer) {
    queuedCalls_.push_back({std::move(work), std::move(answer)});
    if (!callRunning_) startNextKeyringCall();
}

void CoachSettingsStore::startNextKeyringCall() {
    while (!queuedCalls_.empty()) {
        KeyringCall call = std::move(queuedCalls_.front());
        queuedCalls_.pop_front();
        if (!keyringCalls_) {
            const SecretResult result = call.work();
            if (call.answer) call.answer(result);
            continue;
        }
        // One call at a time, so that a write never overtakes an earlier
        // one for the same item.
        callRunning_ = true;
        keyringCalls_->call(std::move(call.work),
                            [weak = std::weak_ptr(self_),
                             answer = std::move(call.answer)](const SecretResult& result) {
                                const auto self = weak.lock();
                                if (!self) return;
                                CoachSettingsStore& store = **self;
                                store.callRunning_ = false;
                                if (answer) answer(result);
                                if (!store.callRunning_) store.startNextKeyringCall();
                            });
        return;
    }
}

void CoachSettingsStore::readKey(Provider provider) {
    apiKey_.clear();
    keyState_ = KeyState::reading;
    keyMessage_.clear();
    const std::uint64_t generation = ++keyGeneration_;
    callKeyring([&secrets = secrets_, service = keychainService_,
                 account = accountName(provider)] { return secrets.read(service, account); },
                [this, provider, generation](const SecretResult& result) {
                    keyRead(provider, generation, result);
                });
}

void CoachSettingsStore::keyRead(Provider provider, std::uint64_t generation,
                                 const SecretResult& result) {
    if (!result.isFailure()) savedKeys_[provider] = holdsKey(result);
    // A switch or a typed key since the read asked: not ours to apply.
    if (generation != keyGeneration_ || provider != provider_) return;
    if (result.isFailure()) {
        keyState_ = KeyState::failed;
        // A write that failed since the read asked said so first.
        if (keyMessage_.empty()) keyMessage_ = "The keyring did not answer: " + result.message;
    } else {
        keyState_ = KeyState::known;
        if (result.ok() && isValidUtf8(result.secret)) apiKey_ = result.secret;
    }
    observers_.notify(Field::apiKey);
    keyReadEnded();
}

void CoachSettingsStore::keyReadEnded() {
    auto waiting = std::move(waitingForKey_);
    waitingForKey_.clear();
    for (auto& then : waiting)
        then();
}

void CoachSettingsStore::whenKeyRead(std::function<void()> then) {
    if (keyState_ != KeyState::reading) return then();
    waitingForKey_.push_back(std::move(then));
}

void CoachSettingsStore::readKeyAgain() {
    if (keyState_ != KeyState::failed) return;
    readKey(provider_);
    if (keyState_ == KeyState::reading) observers_.notify(Field::apiKey);
}

void CoachSettingsStore::writeKey(const std::string& key, Provider provider, std::string previous) {
    std::string value = trimmedWhitespace(key);
    const bool erase = value.empty();
    savedKeys_[provider] = !erase;
    // A key the keyring could not keep stays in apiKey until the next
    // attempt; the keyring's message never holds the key.
    callKeyring(
        [&secrets = secrets_, service = keychainService_, account = accountName(provider),
         value = std::move(value)] {
            return value.empty() ? secrets.remove(service, account)
                                 : secrets.store(service, account, value);
        },
        [this, provider, erase, generation = keyGeneration_,
         previous = std::move(previous)](const SecretResult& result) {
            if (!result.isFailure()) {
                // A read answered since this write was asked may have said
                // otherwise: the keyring now holds what was written.
                if (std::exchange(savedKeys_[provider], !erase) != !erase)
                    observers_.notify(Field::apiKey);
                return;
            }
            if (erase) {
                if (provider != provider_) return;
                keyMessage_ = "The keyring could not delete the key; it is still saved.";
                savedKeys_[provider] = true;
                if (generation == keyGeneration_) apiKey_ = previous;
            } else if (provider == provider_) {
                keyMessage_ = "The keyring could not keep the key: " + result.message;
            } else {
                // The key typed for the provider just left is lost: say so.
                keyMessage_ = "The keyring could not keep the " + std::string(shortName(provider)) +
                              " key: " + result.message;
            }
            observers_.notify(Field::apiKey);
        });
}

void CoachSettingsStore::migrateOldKey() {
    // Only a missing item is filled; an item that failed to read is not.
    callKeyring(
        [&secrets = secrets_, service = keychainService_, oldAccount = keychainAccount_,
         account = accountName(provider_)] {
            const SecretResult oldKey = secrets.read(service, oldAccount);
            if (!holdsKey(oldKey) || !secrets.read(service, account).isNotFound())
                return SecretResult::done();
            return secrets.store(service, account, trimmedWhitespace(oldKey.secret));
        },
        {});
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
