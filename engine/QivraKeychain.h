#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/secrets/SecretStore.h"

namespace qivra {

// The engine's own text secrets in the keyring (the URL-scheme run token,
// the MCP client token). `load` and `save` are silent: a keyring that fails
// reads as "nothing stored" and makes writes do nothing; `fetch` and the
// result of `save` tell the failure for callers that must say why. Command
// secrets use their own stores.
class QivraKeychain {
public:
    // The application's identifier, the keyring service of every item here.
    static constexpr std::string_view service = "com.halvane.qivrapro";

    struct Account {
        static constexpr std::string_view urlSchemeRunToken = "urlSchemeRunToken";
        static constexpr std::string_view mcpClientToken = "mcp-client-token";
    };

    explicit QivraKeychain(platform::SecretStore& store) : store_(store) {}

    // The stored text; for the run token, falls back once to where an
    // earlier version kept it and copies it to the current item.
    std::optional<std::string> load(std::string_view account);
    // The item as the keyring answers, without any fallback.
    platform::SecretResult fetch(std::string_view account);
    // Creates the item or replaces its value in place.
    platform::SecretResult save(std::string_view account, std::string_view value);
    void remove(std::string_view account);

private:
    platform::SecretStore& store_;
};

}  // namespace qivra
