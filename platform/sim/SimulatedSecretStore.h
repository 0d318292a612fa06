#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/secrets/SecretStore.h"

namespace qivra::platform {

// An in-memory keyring for tests and headless runs. `setFailing(true)` makes
// every operation fail as an unreachable keyring would, and so does
// abandonCalls(); `setAccess` scripts what access() answers (a locked one
// still answers the other calls).
class SimulatedSecretStore final : public SecretStore {
public:
    SeamStatus status() override;
    SecretResult read(std::string_view service, std::string_view account) override;
    SecretResult store(std::string_view service, std::string_view account,
                       std::string_view secret) override;
    SecretResult remove(std::string_view service, std::string_view account) override;
    KeyringAccess access() override;
    void requestUnlock() override;
    void abandonCalls() override { setFailing(true); }

    void setFailing(bool failing);
    void setAccess(KeyringAccess access);
    // How often an unlock prompt was asked for.
    int unlockRequests() const;
    // Inspection for tests: the stored data, or nullopt.
    std::optional<std::string> item(std::string_view service, std::string_view account) const;
    std::size_t itemCount() const;

    static constexpr const char* failureMessage = "The simulated keyring is set to fail.";

private:
    using Key = std::pair<std::string, std::string>;

    mutable std::mutex mutex_;
    std::map<Key, std::string> items_;
    bool failing_ = false;
    KeyringAccess access_ = KeyringAccess::open;
    int unlockRequests_ = 0;
};

}  // namespace qivra::platform
