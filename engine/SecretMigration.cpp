#include "engine/SecretMigration.h"

#include <utility>

namespace qivra {

SecretMigrationOutcome moveSecretsToKeychain(DataStore& store, plugins::AIActionKeyStore& aiKeys,
                                             plugins::NetworkCredentialStore& networkPasswords,
                                             plugins::WebAPIHeaderSecrets& webApiHeaders) {
    SecretMigrationOutcome outcome;
    std::vector<bool> changed(store.actions.size(), false);
    for (std::size_t i = 0; i < store.actions.size(); ++i) {
        // Read first: only the blocks of commands that may hold one are copied.
        if (std::as_const(store.actions)[i].pluginClass != "AIAction") continue;
        Action& action = store.actions[i];
        changed[i] = aiKeys.migrate(action.data);
        if (plugins::AIActionKeyStore::holdsTypedKey(action.data))
            outcome.keptInFile.push_back(action.id);
    }
    for (std::size_t i = 0; i < store.actions.size(); ++i) {
        if (std::as_const(store.actions)[i].pluginClass != "NetworkShortcut") continue;
        Action& action = store.actions[i];
        const AnyCodableMap before = action.data;
        networkPasswords.migrate(action.data);
        changed[i] = action.data != before;
        if (plugins::NetworkCredentialStore::holdsTypedPassword(action.data))
            outcome.keptInFile.push_back(action.id);
    }
    for (std::size_t i = 0; i < store.actions.size(); ++i) {
        if (std::as_const(store.actions)[i].pluginClass != "WebAPIAction") continue;
        Action& action = store.actions[i];
        const auto moved = webApiHeaders.migrate(action.data);
        if (moved.changed) changed[i] = true;
        if (moved.keptInClear) outcome.keptInFile.push_back(action.id);
    }
    for (std::size_t i = 0; i < store.actions.size(); ++i)
        if (changed[i]) outcome.changed.push_back(store.actions[i].id);
    return outcome;
}

bool migrateSecretsToKeychain(DataStore& store, plugins::AIActionKeyStore& aiKeys,
                              plugins::NetworkCredentialStore& networkPasswords,
                              plugins::WebAPIHeaderSecrets& webApiHeaders) {
    return !moveSecretsToKeychain(store, aiKeys, networkPasswords, webApiHeaders).changed.empty();
}

bool mayHoldMovableSecret(const Action& action) {
    return action.pluginClass == "AIAction" || action.pluginClass == "NetworkShortcut" ||
           action.pluginClass == "WebAPIAction";
}

}  // namespace qivra
