#pragma once

#include "models/store/DataStore.h"
#include "plugins/files-system/NetworkCredentialStore.h"
#include "plugins/input-text-scripts/AIActionKeyStore.h"

namespace qivra {

// Moves the plaintext credentials of the store's commands into the keyring
// in place, leaving the marker: API keys of "AIAction" commands first, then
// the passwords of "NetworkShortcut" commands (whose older key names are
// also brought up to date). True when any command's parameters changed.
bool migrateSecretsToKeychain(DataStore& store, plugins::AIActionKeyStore& aiKeys,
                              plugins::NetworkCredentialStore& networkPasswords);

}  // namespace qivra
