#pragma once

#include <string>
#include <string_view>

#include "models/AnyCodable.h"
#include "platform/secrets/SecretStore.h"
#include "plugins/input-text-scripts/SecretMove.h"

namespace qivra::plugins {

// The API keys of language-model commands, one keyring item per provider.
// A key typed into a command's parameters is moved into the keyring and the
// parameter then holds the marker.
class AIActionKeyStore {
public:
    // The parameter of a language-model command that holds a typed key or the marker.
    static constexpr std::string_view dataKey = "apiKey";

    explicit AIActionKeyStore(platform::SecretStore& store)
        : store_(store), move_(store, "API key of an AI command") {}

    // "ai-action-" + the provider trimmed and lower-cased ("openai" when
    // that leaves nothing) + "-api-key".
    static std::string account(std::string_view provider);

    // The stored key, trimmed; empty when there is none or the keyring fails.
    std::string load(std::string_view provider) const;
    // Stores the trimmed key; a key of blanks only removes the item instead.
    void save(std::string_view provider, std::string_view key);
    void remove(std::string_view provider);

    // The key a command should use: the stored one wins; else a plaintext
    // parameter, which is then stored (the parameters stay as they are).
    std::string resolveKey(std::string_view provider, const AnyCodableMap& data);

    // Moves a typed key into the keyring and puts the marker in its place.
    // True when the parameters changed. When the keyring already holds a key
    // for the provider, that one stays and the typed one is dropped. When
    // the keyring cannot keep the key, the parameter is left as it was.
    bool migrate(AnyCodableMap& data);

private:
    platform::SecretStore& store_;
    SecretMove move_;
};

}  // namespace qivra::plugins
