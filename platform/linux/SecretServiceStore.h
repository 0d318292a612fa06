#pragma once

#include <mutex>

#include "platform/secrets/SecretStore.h"

struct _GDBusConnection;
struct _GCancellable;
struct _SecretService;
struct _GError;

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

    SecretServiceStore();
    ~SecretServiceStore() override;
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    SeamStatus status() override;
    KeyringAccess access() override;
    void requestUnlock() override;
    SecretResult read(std::string_view service, std::string_view account) override;
    SecretResult store(std::string_view service, std::string_view account,
                       std::string_view secret) override;
    SecretResult remove(std::string_view service, std::string_view account) override;
    void abandonCalls() override;

private:
    // The session bus, held from the first use on: a prompt belongs to the
    // connection that asked for it and ends with it.
    _GDBusConnection* bus();
    // The Secret Service with its session open, made once it answers and
    // held from then on; null with `error` set while it cannot be reached.
    // Made on the calling thread: libsecret's own lookup of it connects to
    // the bus through GLib's thread pool, whose worker would outlive every
    // call by seconds.
    _SecretService* service(_GError** error);

    std::mutex mutex_;
    _GDBusConnection* bus_ = nullptr;
    std::mutex serviceMutex_;
    _SecretService* service_ = nullptr;
    // Every call takes it; abandonCalls() cancels it for good.
    _GCancellable* const abandoned_;
};

}  // namespace qivra::platform
