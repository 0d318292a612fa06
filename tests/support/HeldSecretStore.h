#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/secrets/SecretStore.h"

namespace qivra::testing {

// A keyring that holds every call until released, as one waiting for its
// unlock prompt or a slow daemon does; the calls then go to `keyring`.
// Any thread may call; waitForCall() returns once a call is held.
class HeldSecretStore final : public platform::SecretStore {
public:
    explicit HeldSecretStore(platform::SecretStore& keyring) : keyring_(keyring) {}

    // Lets the held calls and every later one through.
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void waitForCall() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_ > 0; });
    }

    platform::SeamStatus status() override { return keyring_.status(); }
    platform::KeyringAccess access() override { return keyring_.access(); }
    void requestUnlock() override { keyring_.requestUnlock(); }
    platform::SecretResult read(std::string_view service, std::string_view account) override {
        hold();
        return keyring_.read(service, account);
    }
    platform::SecretResult store(std::string_view service, std::string_view account,
                                 std::string_view secret) override {
        hold();
        return keyring_.store(service, account, secret);
    }
    platform::SecretResult remove(std::string_view service, std::string_view account) override {
        hold();
        return keyring_.remove(service, account);
    }

private:
    void hold() {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        --held_;
    }

    platform::SecretStore& keyring_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
};

}  // namespace qivra::testing
