#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coach/core/CoachConfig.h"
#include "coach/core/ObserverList.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Offload.h"

namespace tovira {

class LLMClient;

// The user's coach settings for the whole process: provider, model, custom
// endpoint, temperature, reply length and the current provider's API key.
// Settings live in settings.json in the coach's folder, one key per provider
// in the keyring, and each provider's last model and endpoint are remembered
// so switching back restores them.
//
// A keyring may wait for its unlock prompt or a slow daemon, so with
// `keyringCalls` every keyring call runs on a worker, one after another in
// the order made, and its answer is applied on the main thread (dropped when
// the store is gone by then). While the current provider's key is being read
// keyState() is `reading` and the key is empty; whoever needs the key waits
// with whenKeyRead(). Without `keyringCalls` the calls run where they are
// made, and every answer is there before the operation returns.
//
// Main thread only, but for storedKey().
class CoachSettingsStore {
public:
    enum class Field { provider, model, customEndpoint, temperature, maxTokens, apiKey };
    // Where the current provider's key stands: being read from the keyring,
    // read (a key or none), or the read failed (keyMessage() says why).
    enum class KeyState { reading, known, failed };
    using Observer = ObserverList<Field>::Observer;

    static constexpr const char* sharedKeychainService = "com.halvane.tovira";
    static constexpr const char* sharedKeychainAccount = "coach-api-key";
    static constexpr const char* settingsFileName = "settings.json";

    // Loads the settings from `storageFolder` and starts reading the keys
    // from `secrets`, which outlives every call the store made;
    // `platformVersion` decides the on-device default.
    CoachSettingsStore(qivra::platform::SecretStore& secrets, std::filesystem::path storageFolder,
                       PlatformVersion platformVersion, std::string keychainService,
                       std::string keychainAccount,
                       std::optional<qivra::platform::Offload> keyringCalls = std::nullopt);
    ~CoachSettingsStore();
    CoachSettingsStore(const CoachSettingsStore&) = delete;
    CoachSettingsStore& operator=(const CoachSettingsStore&) = delete;

    CoachConfig::Provider provider() const { return provider_; }
    const std::string& model() const { return model_; }
    const std::string& customEndpoint() const { return customEndpoint_; }
    double temperature() const { return temperature_; }
    int maxTokens() const { return maxTokens_; }
    const std::string& apiKey() const { return apiKey_; }
    const std::string& keychainService() const { return keychainService_; }
    const std::string& keychainAccount() const { return keychainAccount_; }
    KeyState keyState() const { return keyState_; }
    // Why the last keyring call about the current provider's key failed, or
    // "": a read, a write or a deletion. Never holds the key.
    const std::string& keyMessage() const { return keyMessage_; }
    // Runs `then` on the main thread once the current provider's key is no
    // longer being read: at once, or as the answer is applied. Dropped with
    // the store.
    void whenKeyRead(std::function<void()> then);
    // After a failed read, reads the current provider's key again.
    void readKeyAgain();

    // Each setter stores the value, saves (or, for the key, writes the
    // keyring item, blank: deletes it), then tells the observers, also when
    // nothing changed. A key set while it was being read wins over the read.
    void setProvider(CoachConfig::Provider provider);
    void setModel(std::string model);
    void setCustomEndpoint(std::string endpoint);
    void setTemperature(double temperature);
    void setMaxTokens(int maxTokens);
    void setApiKey(std::string key);

    // Switches provider, restoring the new provider's model and endpoint,
    // and reads its key.
    void selectProvider(CoachConfig::Provider provider);

    // The current settings with the three texts trimmed.
    CoachConfig config() const;
    // Whether the coach certainly has no provider to ask: a keyed provider
    // whose key is known to be blank (a custom endpoint may need none). Not
    // while the key is still being read or its read failed.
    bool needsProvider() const;
    // Keyless providers have one; the current provider once its key is read
    // (or typed); another provider once the keyring said it holds one.
    bool hasSavedKey(CoachConfig::Provider provider) const;
    // Any thread, but call it on a worker: `provider`'s key as the keyring
    // holds it, trimmed, or "" when there is none or it cannot be read.
    std::string storedKey(CoachConfig::Provider provider) const;

    // The storage folder, created (with parents) on every call when missing.
    std::filesystem::path storageDirectory() const;
    std::filesystem::path settingsURL() const;
    std::filesystem::path conversationURL(const std::string& conversationNamespace) const;
    // The URL the current configuration would use, whichever provider is given.
    std::optional<std::string> endpoint(CoachConfig::Provider provider,
                                        const LLMClient& client) const;

    // Observers run after every change of a published value, in the thread
    // that made it. Returns an id for removeObserver.
    int addObserver(Observer observer) { return observers_.add(std::move(observer)); }
    void removeObserver(int id) { observers_.remove(id); }

private:
    struct ProviderProfile {
        std::string model;
        std::string customEndpoint;
    };
    struct PersistedSettings;
    using KeyringWork = std::function<qivra::platform::SecretResult()>;
    using KeyringAnswer = std::function<void(const qivra::platform::SecretResult&)>;
    struct KeyringCall {
        KeyringWork work;
        KeyringAnswer answer;
    };

    std::string accountName(CoachConfig::Provider provider) const;
    // Queues a keyring call; `answer` runs on the main thread.
    void callKeyring(KeyringWork work, KeyringAnswer answer);
    void startNextKeyringCall();
    void readKey(CoachConfig::Provider provider);
    void keyRead(CoachConfig::Provider provider, std::uint64_t generation,
                 const qivra::platform::SecretResult& result);
    // Stores `key` (blank: deletes the item); a deletion that fails puts
    // `previous` back.
    void writeKey(const std::string& key, CoachConfig::Provider provider, std::string previous);
    void keyReadEnded();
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
    ObserverList<Field> observers_;

    std::optional<qivra::platform::Offload> keyringCalls_;
    std::deque<KeyringCall> queuedCalls_;
    bool callRunning_ = false;
    KeyState keyState_ = KeyState::reading;
    std::string keyMessage_;
    // Bumped by every read or setting of the current key: a read's answer
    // applies only while nothing newer came.
    std::uint64_t keyGeneration_ = 0;
    // What the keyring said of each provider's key.
    std::map<CoachConfig::Provider, bool> savedKeys_;
    std::vector<std::function<void()>> waitingForKey_;
    // Answers from workers hold it weakly: gone with the store.
    std::shared_ptr<CoachSettingsStore*> self_;
};

}  // namespace tovira
