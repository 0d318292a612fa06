#include "engine/remote/ChannelSecretStore.h"

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra {

using plugins::SecretMarker;

ChannelSecretStore::ChannelSecretStore(platform::SecretStore& store)
    : store_(store), move_(store, "channel token", "ChannelStore.json") {}

std::string ChannelSecretStore::apiTokenAccount(ChannelType type) {
    return "channel-" + platform::lowercased(coding::toRaw(type)) + "-api-token";
}

std::string ChannelSecretStore::load(std::string_view account) {
    const auto result = store_.read(SecretMarker::service, account);
    if (result.isFailure()) move_.noteFailure(result);
    return result.ok() ? platform::trimmedWhitespace(result.secret) : std::string();
}

bool ChannelSecretStore::save(std::string_view account, std::string_view value) {
    const std::string trimmed = platform::trimmedWhitespace(value);
    if (!trimmed.empty()) return move_.storeNew(account, trimmed);
    const auto removed = store_.remove(SecretMarker::service, account);
    if (removed.isFailure()) move_.noteFailure(removed);
    return !removed.isFailure();
}

bool ChannelSecretStore::migrate(ChannelStore& store) {
    bool moved = false;
    const auto moveField = [&](std::optional<std::string>& field, std::string_view account) {
        if (!SecretMarker::isPlaintextSecret(field) ||
            !move_.moveIntoKeyring(account, platform::trimmedWhitespace(*field)))
            return;
        field = std::string(SecretMarker::keychain);
        moved = true;
    };
    for (auto& config : store.configs)
        moveField(config.apiToken, apiTokenAccount(config.channelType));
    moveField(store.webhookAuthToken, webhookAuthTokenAccount);
    return moved;
}

std::optional<std::string> ChannelSecretStore::resolve(const std::optional<std::string>& field,
                                                       std::string_view account) {
    if (!field || field->empty()) return std::nullopt;
    if (!SecretMarker::isMarker(field)) return field;
    std::string stored = load(account);
    if (stored.empty()) return std::nullopt;
    return stored;
}

std::optional<std::string> ChannelSecretStore::apiToken(const ChannelConfig& config) {
    return resolve(config.apiToken, apiTokenAccount(config.channelType));
}

std::optional<std::string> ChannelSecretStore::webhookAuthToken(const ChannelStore& store) {
    return resolve(store.webhookAuthToken, webhookAuthTokenAccount);
}

}  // namespace qivra
