#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/secrets/SecretStore.h"

namespace qivra::plugins {

// Moves secrets typed into commands into the keyring for one kind of secret
// (`what`, as the log names it). A secret counts as moved only once the
// keyring holds exactly it (read back): only then may the caller replace the
// parameter with the marker, so a failing keyring never costs the user the
// secret. Failures go to the system log once (never with the secret) until a
// move succeeds again. `place` names where the secret stays meanwhile.
class SecretMove {
public:
    SecretMove(platform::SecretStore& store, std::string_view what,
               std::string_view place = "the command")
        : store_(store), what_(what), place_(place) {}

    bool moveIntoKeyring(std::string_view account, std::string_view secret);
    // Stores a secret that has no other place (a new one): true once the
    // keyring holds exactly it. Logs nothing; the caller says what is lost.
    bool storeNew(std::string_view account, std::string_view secret);
    // Logs a keyring that failed otherwise (a read), under the same rule.
    void noteFailure(const platform::SecretResult& result);

private:
    platform::SecretStore& store_;
    std::string what_;
    std::string place_;
    std::atomic<bool> failureLogged_{false};
};

}  // namespace qivra::plugins
