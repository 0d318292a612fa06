#pragma once

#include <string_view>

#include "platform/secrets/SecretStore.h"

namespace qivra::plugins {

// Puts a secret typed into a command into the keyring under `account` and
// reads it back. True only when the keyring now holds exactly `secret`: only
// then may the caller replace the parameter with the marker, so a keyring
// that fails never costs the user the secret. A failure is written to the
// system log once (naming `what`, never the secret) until a move succeeds.
bool moveSecretIntoKeyring(platform::SecretStore& store, std::string_view account,
                           std::string_view secret, std::string_view what);

// Logs a keyring that cannot even be read, under the same once-only rule.
void noteKeyringFailure(const platform::SecretResult& result, std::string_view what);

}  // namespace qivra::plugins
