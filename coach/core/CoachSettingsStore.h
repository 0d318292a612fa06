#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "coach/core/CoachConfig.h"
#include "platform/secrets/SecretStore.h"

namespace tovira {

class LLMClient;

// The user's coach settings for the whole process: provider, model, custom
// endpoint, temperature, reply length and the current provider's API key.
// Settings live in settings.json in the coach's folder, one key per provider
// in the keyring, and each provider's last model and endpoint are remembered
// so switching back restores them. Use on the main thread only.
class CoachSettingsStore {
public:
    enum class Field { provider, model, customEndpoint, temperature, maxTokens, apiKey };
    using Observer = std::function<void(Field)>;

    static constexpr const char* sharedKeychainService = "com.halvane.tovira";
    static constexpr const char* sharedKeychainAccount = "coach-api-key";
    static constexpr const char* settingsFileName = "settings.json";

    // Loads the settings from `storageFolder` and the key from `secrets`;
    // `platformVersion` decides the on-device default.
    CoachSettingsStore(qivra::platform::SecretStore& secrets, std::filesystem::path storageFolder,
                       PlatformVersion platformVersion, std::string keychainService,
                       std::string keychainAccount);

    CoachConfig::Provider provider() const { return provider_; }
    const std::string& model() const { return model_; }
    const std::string& customEndpoint() const { return customEndpoint_; }
    double temperature() const { return temperature_; }
    int maxTokens() const { return maxTokens_; }
    const std::string& apiKey() const { return apiKey_; }
    const std::string& keychainService() const { return keychainService_; }
    const std::string& keychainAccount() const { return keychainAccount_; }

    // Each setter stores the value, saves (or, for the key, writes the
    // keyring item), then tells the observers, also when nothing changed.
    void setProvider(CoachConfig::Provider provider);
    void setModel(std::string model);
    void setCustomEndpoint(std::string endpoint);
    void setTemperature(double temperature);
    void setMaxTokens(int maxTokens);
    void setApiKey(std::string key);

    // Switches provider, restoring the new provider's model, endpoint and key.
    void selectProvider(CoachConfig::Provider provider);

    // The current settings with the three texts trimmed.
    CoachConfig config() const;
    bool hasSavedKey(CoachConfig::Provider provider) const;
    std::string savedAPIKey(CoachConfig::Provider provider) const;

    // The storage folder, created (with parents) on every call when missing.
    std::filesystem::path storageDirectory() const;
    std::filesystem::path settingsURL() const;
    std::filesystem::path conversationURL(const std::string& conversationNamespace) const;
    // The URL the current configuration would use, whichever provider is given.
    std::optional<std::string> endpoint(CoachConfig::Provider provider,
                                        const LLMClient& client) const;

    // Observers run after every change of a published value, in the thread
    // that made it. Returns an id for removeObserver.
    int addObserver(Observer observer);
    void removeObserver(int id);

private:
    struct ProviderProfile {
        std::string model;
        std::string customEndpoint;
    };
    struct PersistedSettings;

    std::string accountName(CoachConfig::Provider provider) const;
    std::optional<std::string> readKey(const std::string& account) const;
    void writeKey(const std::string& key, const std::string& account);
    void storeCurrentProfile();
    void save(std::optional<bool> userChoseProvider);
    void saveKeepingStoredFlag();
    std::optional<PersistedSettings> readSettingsFile() const;
    void migrateOldKey();
    void changed(Field field);

    qivra::platform::SecretStore& secrets_;
    const std::filesystem::path storageFolder_;
    const PlatformVersion platformVersion_;

    CoachConfig::Provider provider_;
    std::string model_;
    std::string customEndpoint_;
    double temperature_;
    int maxTokens_;
    std::string apiKey_;
    const std::string keychainService_;
    const std::string keychainAccount_;
    std::map<std::string, ProviderProfile> providerProfiles_;
    bool isApplyingProvider_ = false;
    std::map<int, Observer> observers_;
    int nextObserverId_ = 1;
};

}  // namespace tovira
