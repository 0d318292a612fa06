#include "plugins/input-text-scripts/SecretMove.h"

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

bool SecretMove::moveIntoKeyring(std::string_view account, std::string_view secret) {
    const auto stored = store_.store(SecretMarker::service, account, secret);
    if (!stored.ok()) {
        noteFailure(stored);
        return false;
    }
    const auto readBack = store_.read(SecretMarker::service, account);
    if (!readBack.ok() || readBack.secret != secret) {
        noteFailure(readBack.isFailure() ? readBack : platform::SecretResult{});
        return false;
    }
    failureLogged_ = false;
    return true;
}

}  // namespace qivra::plugins
