#include "engine/SecretMigration.h"

namespace qivra {

bool migrateSecretsToKeychain(DataStore& store, plugins::AIActionKeyStore& aiKeys,
                              plugins::NetworkCredentialStore& networkPasswords) {
    bool changed = false;
    for (auto& action : store.actions) {
        if (action.pluginClass == "AIAction" && aiKeys.migrate(action.data)) changed = true;
    }
    for (auto& action : store.actions) {
        if (action.pluginClass != "NetworkShortcut") continue;
        const AnyCodableMap before = action.data;
        networkPasswords.migrate(action.data);
        if (action.data != before) changed = true;
    }
    return changed;
}

}  // namespace qivra
