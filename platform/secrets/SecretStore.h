#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace qivra::platform {

// The outcome of one keyring operation. Reads tell "no such item" apart from
// "the keyring failed", because callers treat the two differently (a missing
// key may be migrated from elsewhere; a failing keyring must not be).
struct SecretResult {
    enum class Outcome { ok, notFound, failed };

    Outcome outcome = Outcome::ok;
    std::string secret;   // the item's data, for a successful read
    std::string message;  // why it failed, fit for the user; never holds a secret

    static SecretResult found(std::string secret) { return {Outcome::ok, std::move(secret), {}}; }
    static SecretResult done() { return {}; }
    static SecretResult missing() { return {Outcome::notFound, {}, {}}; }
    static SecretResult failure(std::string message) {
        return {Outcome::failed, {}, std::move(message)};
    }

    bool ok() const { return outcome == Outcome::ok; }
    bool isNotFound() const { return outcome == Outcome::notFound; }
    bool isFailure() const { return outcome == Outcome::failed; }
};

// Whether the keyring can answer without a person: `open`; `locked` until
// someone unlocks it (a call would wait for its prompt); `absent` when no
// keyring runs at all (calls fail at once); `silent` when a keyring is there
// but did not answer in time.
enum class KeyringAccess { open, locked, absent, silent };

// Generic passwords kept by the system keyring, addressed by service and
// account. There is no plaintext fallback: when no keyring answers, every
// operation fails with a message saying so.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual SeamStatus status() = 0;
    // Asks the keyring whether it is locked, without prompting and within a
    // few seconds however the keyring behaves.
    virtual KeyringAccess access() = 0;
    // Asks the keyring to show its unlock prompt (where it has one) and
    // returns without waiting for the answer.
    virtual void requestUnlock() = 0;
    virtual SecretResult read(std::string_view service, std::string_view account) = 0;
    // Creates the item or replaces its data in place.
    virtual SecretResult store(std::string_view service, std::string_view account,
                               std::string_view secret) = 0;
    // notFound when there was no such item.
    virtual SecretResult remove(std::string_view service, std::string_view account) = 0;
    // Ends the calls in progress with a failure and fails later ones at
    // once, so that no worker stays in a call to a keyring that does not
    // answer while the program quits. A keyring whose calls never wait has
    // nothing to do.
    virtual void abandonCalls() {}
};

}  // namespace qivra::platform
