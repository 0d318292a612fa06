#pragma once

#include "platform/secrets/SecretStore.h"

namespace qivra::platform {

// The keyring of the Linux desktop, reached through the freedesktop Secret
// Service (gnome-keyring, KWallet) with libsecret. Items carry the service
// and account as attributes; storing over an existing item replaces its data
// in place. When no Secret Service answers on the session bus, every call
// fails with a message that says so. access() and requestUnlock() speak
// D-Bus to the service directly, each call bounded by `callTimeoutMs`.
class SecretServiceStore final : public SecretStore {
public:
    static constexpr int callTimeoutMs = 2000;

    SeamStatus status() override;
    KeyringAccess access() override;
    void requestUnlock() override;
    SecretResult read(std::string_view service, std::string_view account) override;
    SecretResult store(std::string_view service, std::string_view account,
                       std::string_view secret) override;
    SecretResult remove(std::string_view service, std::string_view account) override;
};

}  // namespace qivra::platform
