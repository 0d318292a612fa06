#pragma once

#include <vector>

#include "models/store/DataStore.h"
#include "plugins/files-system/NetworkCredentialStore.h"
#include "plugins/input-text-scripts/AIActionKeyStore.h"
#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"

namespace qivra {

// What moving the credentials did to a store.
struct SecretMigrationOutcome {
    // The commands whose parameters changed, in stored order.
    std::vector<EntityID> changed;
    // The commands that still hold a typed secret because the keyring did
    // not take it: the secret stays in the command (and so in the file).
    std::vector<EntityID> keptInFile;
};

// Moves the plaintext credentials of the store's commands into the keyring
// in place, leaving the marker: API keys of "AIAction" commands first, then
// the passwords of "NetworkShortcut" commands (whose older key names are
// also brought up to date), then the secret headers of "WebAPIAction"
// commands. Calls the keyring: never on the main thread.
SecretMigrationOutcome moveSecretsToKeychain(DataStore& store, plugins::AIActionKeyStore& aiKeys,
                                             plugins::NetworkCredentialStore& networkPasswords,
                                             plugins::WebAPIHeaderSecrets& webApiHeaders);

// The same; true when any command's parameters changed.
bool migrateSecretsToKeychain(DataStore& store, plugins::AIActionKeyStore& aiKeys,
                              plugins::NetworkCredentialStore& networkPasswords,
                              plugins::WebAPIHeaderSecrets& webApiHeaders);

// Whether a command of this class may hold a secret that moveSecretsToKeychain moves.
bool mayHoldMovableSecret(const Action& action);

}  // namespace qivra
