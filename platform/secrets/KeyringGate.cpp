#include "platform/secrets/KeyringGate.h"

namespace qivra::platform {

KeyringGate::KeyringGate(Setup setup) : shared_(std::make_shared<Shared>(std::move(setup))) {
    shared_->setup.workers.async([shared = shared_] { watch(shared); });
}

KeyringGate::~KeyringGate() {
    close();
}

void KeyringGate::close() {
    shared_->stop.request_stop();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        shared_->changed.notify_all();
    }
    abandonCalls();
}

void KeyringGate::abandonCalls() {
    shared_->setup.keyring.abandonCalls();
}

std::optional<std::string> KeyringGate::waiting() const {
    std::lock_guard lock(shared_->mutex);
    if (shared_->state == State::waiting) return std::string(waitingText);
    return std::nullopt;
}

void KeyringGate::watch(const std::shared_ptr<Shared>& shared) {
    const auto stop = shared->stop.get_token();
    bool askedToUnlock = false;
    while (!stop.stop_requested()) {
        const KeyringAccess access = shared->setup.keyring.access();
        // Without any keyring, calls fail at once in the keyring's own words.
        if (access == KeyringAccess::open || access == KeyringAccess::absent) {
            setState(shared, State::open);
            return;
        }
        setState(shared, State::waiting);
        if (access == KeyringAccess::locked && !std::exchange(askedToUnlock, true))
            shared->setup.keyring.requestUnlock();
        if (!shared->setup.sleeper.sleepFor(checkInterval, stop)) return;
    }
}

void KeyringGate::setState(const std::shared_ptr<Shared>& shared, State state) {
    {
        std::lock_guard lock(shared->mutex);
        if (shared->state == state) return;
        const bool wasWaiting = shared->state == State::waiting;
        shared->state = state;
        shared->changed.notify_all();
        // Only a change of the waiting line is news; a closed gate tells
        // nobody (what onChange uses may be gone).
        if ((!wasWaiting && state != State::waiting) || shared->closed) return;
    }
    if (!shared->setup.onChange) return;
    shared->setup.main.post([weak = std::weak_ptr(shared)] {
        const auto alive = weak.lock();
        if (!alive) return;
        {
            std::lock_guard lock(alive->mutex);
            if (alive->closed) return;
        }
        alive->setup.onChange();
    });
}

bool KeyringGate::passable() {
    std::unique_lock lock(shared_->mutex);
    if (shared_->state == State::open) return true;
    if (shared_->closed) return false;
    if (shared_->setup.main.isMainThread()) {
        // Only the first check, itself bounded, is waited for here.
        shared_->changed.wait_for(lock, firstCheckWait, [this] {
            return shared_->state != State::checking || shared_->closed;
        });
        return shared_->state == State::open;
    }
    shared_->changed.wait(lock,
                          [this] { return shared_->state == State::open || shared_->closed; });
    return shared_->state == State::open;
}

SeamStatus KeyringGate::status() {
    if (!passable()) return {true, false, waitingText};
    return shared_->setup.keyring.status();
}

KeyringAccess KeyringGate::access() {
    return shared_->setup.keyring.access();
}

void KeyringGate::requestUnlock() {
    shared_->setup.keyring.requestUnlock();
}

SecretResult KeyringGate::read(std::string_view service, std::string_view account) {
    if (!passable()) return SecretResult::failure(waitingText);
    return shared_->setup.keyring.read(service, account);
}

SecretResult KeyringGate::store(std::string_view service, std::string_view account,
                                std::string_view secret) {
    if (!passable()) return SecretResult::failure(waitingText);
    return shared_->setup.keyring.store(service, account, secret);
}

SecretResult KeyringGate::remove(std::string_view service, std::string_view account) {
    if (!passable()) return SecretResult::failure(waitingText);
    return shared_->setup.keyring.remove(service, account);
}

}  // namespace qivra::platform
