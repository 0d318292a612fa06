#include "plugins/input-text-scripts/AIActionKeyStore.h"

#include <algorithm>
#include <cctype>

#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {

namespace {

std::optional<std::string> textParameter(const AnyCodableMap& data, const std::string& key) {
    const auto found = data.find(key);
    return found == data.end() ? std::nullopt : found->second.stringValue();
}

}  // namespace

std::string AIActionKeyStore::account(std::string_view provider) {
    std::string normalised = platform::trimmedWhitespace(provider);
    std::transform(normalised.begin(), normalised.end(), normalised.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (normalised.empty()) normalised = "openai";
    return "ai-action-" + normalised + "-api-key";
}

std::string AIActionKeyStore::load(std::string_view provider) const {
    const auto result = store_.read(SecretMarker::service, account(provider));
    return result.ok() ? platform::trimmedWhitespace(result.secret) : std::string();
}

void AIActionKeyStore::save(std::string_view provider, std::string_view key) {
    const std::string trimmed = platform::trimmedWhitespace(key);
    if (trimmed.empty()) {
        remove(provider);
    } else {
        store_.store(SecretMarker::service, account(provider), trimmed);
    }
}

void AIActionKeyStore::remove(std::string_view provider) {
    store_.remove(SecretMarker::service, account(provider));
}

std::string AIActionKeyStore::resolveKey(std::string_view provider, const AnyCodableMap& data) {
    if (std::string stored = load(provider); !stored.empty()) return stored;
    const auto typed = textParameter(data, std::string(dataKey));
    if (!SecretMarker::isPlaintextSecret(typed)) return {};
    std::string trimmed = platform::trimmedWhitespace(*typed);
    save(provider, trimmed);
    return trimmed;
}

bool AIActionKeyStore::migrate(AnyCodableMap& data) {
    const std::string provider = textParameter(data, "provider").value_or("openai");
    const auto typed = textParameter(data, std::string(dataKey));
    if (!typed) return false;
    const std::string trimmed = platform::trimmedWhitespace(*typed);
    if (trimmed.empty() || trimmed == SecretMarker::keychain) return false;

    const std::string keyAccount = account(provider);
    const auto current = store_.read(SecretMarker::service, keyAccount);
    if (current.isFailure()) {
        move_.noteFailure(current);
        return false;
    }
    const bool alreadyStored = current.ok() && !platform::trimmedWhitespace(current.secret).empty();
    if (!alreadyStored && !move_.moveIntoKeyring(keyAccount, trimmed)) return false;
    data[std::string(dataKey)] = AnyCodable(std::string(SecretMarker::keychain));
    return true;
}

}  // namespace qivra::plugins
