#include "plugins/input-text-scripts/SecretMove.h"

#include <optional>

#include "platform/log/SystemLog.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {

void SecretMove::noteFailure(const platform::SecretResult& result) {
    if (failureLogged_.exchange(true)) return;
    platform::systemLog(
        "[Secrets] Could not move the " + what_ + " into the keyring; it stays in " + place_ +
        " until the keyring answers: " +
        (result.message.empty() ? "the stored value did not read back" : result.message));
}

namespace {

// Stores `secret` and reads it back; nothing when the keyring holds exactly
// it, else the failure (empty for a value that read back otherwise).
std::optional<platform::SecretResult> storeAndReadBack(platform::SecretStore& store,
                                                       std::string_view account,
                                                       std::string_view secret) {
    const auto stored = store.store(SecretMarker::service, account, secret);
    if (!stored.ok()) return stored;
    const auto readBack = store.read(SecretMarker::service, account);
    if (!readBack.ok() || readBack.secret != secret)
        return readBack.isFailure() ? readBack : platform::SecretResult{};
    return std::nullopt;
}

}  // namespace

bool SecretMove::moveIntoKeyring(std::string_view account, std::string_view secret) {
    if (const auto failure = storeAndReadBack(store_, account, secret)) {
        noteFailure(*failure);
        return false;
    }
    failureLogged_ = false;
    return true;
}

bool SecretMove::storeNew(std::string_view account, std::string_view secret) {
    return !storeAndReadBack(store_, account, secret);
}

}  // namespace qivra::plugins
