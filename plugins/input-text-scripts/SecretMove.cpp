#include "plugins/input-text-scripts/SecretMove.h"

#include <atomic>
#include <string>

#include "platform/log/SystemLog.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {

namespace {

std::atomic<bool> failureLogged{false};

}  // namespace

void noteKeyringFailure(const platform::SecretResult& result, std::string_view what) {
    if (failureLogged.exchange(true)) return;
    platform::systemLog(
        "[Secrets] Could not move the " + std::string(what) +
        " into the keyring; it stays in the command until the keyring "
        "answers: " +
        (result.message.empty() ? "the stored value did not read back" : result.message));
}

bool moveSecretIntoKeyring(platform::SecretStore& store, std::string_view account,
                           std::string_view secret, std::string_view what) {
    const auto stored = store.store(SecretMarker::service, account, secret);
    if (!stored.ok()) {
        noteKeyringFailure(stored, what);
        return false;
    }
    const auto readBack = store.read(SecretMarker::service, account);
    if (!readBack.ok() || readBack.secret != secret) {
        noteKeyringFailure(readBack.isFailure() ? readBack : platform::SecretResult{}, what);
        return false;
    }
    failureLogged = false;
    return true;
}

}  // namespace qivra::plugins
