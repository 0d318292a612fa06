#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/channels/ChannelStore.h"
#include "platform/secrets/SecretStore.h"
#include "plugins/input-text-scripts/SecretMove.h"

namespace qivra {

// Keeps the channels' tokens (one API token per channel type, and the
// webhook token) in the keyring and leaves "<keychain>" in ChannelStore.json.
// A token already in the file becomes the marker only once the keyring holds
// it (read back); with a failing keyring it stays where it was and one line
// says why. There is no plaintext fallback for a new token.
// Stored values are always trimmed; an empty value is never stored.
// Callable from any thread; the keyring may block, so not the main thread.
class ChannelSecretStore {
public:
    static constexpr std::string_view webhookAuthTokenAccount = "channel-webhook-auth-token";

    explicit ChannelSecretStore(platform::SecretStore& store);

    // "channel-" + the lower-cased type + "-api-token".
    static std::string apiTokenAccount(ChannelType type);

    // The stored value trimmed, or "" when nothing (or a failing keyring) answers.
    std::string load(std::string_view account);
    // Stores the trimmed value, or removes the entry when nothing is left;
    // true when the keyring now holds exactly that (or nothing). A value
    // that has no other place (typed now, or made here) is never written
    // anywhere else: with a failing keyring it is not kept, and the caller
    // says so.
    bool save(std::string_view account, std::string_view value);
    // Moves plain tokens into the keyring, each replaced by the marker once
    // it reads back; true when at least one moved.
    bool migrate(ChannelStore& store);

    // The usable token: a plain value exactly as stored, or the keyring's
    // for the marker; nothing when absent or empty.
    std::optional<std::string> apiToken(const ChannelConfig& config);
    std::optional<std::string> webhookAuthToken(const ChannelStore& store);

private:
    std::optional<std::string> resolve(const std::optional<std::string>& field,
                                       std::string_view account);

    platform::SecretStore& store_;
    plugins::SecretMove move_;
};

}  // namespace qivra
