#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "models/AnyCodable.h"
#include "platform/secrets/SecretStore.h"
#include "plugins/input-text-scripts/SecretMove.h"

namespace qivra::plugins {

// The secret headers of HTTP request commands ("Authorization",
// "Proxy-Authorization", "Cookie" and names holding "api-key", "apikey",
// "token", "secret" or "password"; case ignored), kept in the keyring under
// "web-api." + the URL's host + "|" + the header name, lower-cased. The
// command's `headers` text then holds the marker as the header's value.
// Calls the keyring: never on the main thread.
class WebAPIHeaderSecrets {
public:
    // A header value read for a marker, or a message for the user.
    using Resolved = std::variant<std::string, std::string>;

    explicit WebAPIHeaderSecrets(platform::SecretStore& store)
        : store_(store), move_(store, "secret header of an HTTP request command") {}

    static bool isSecretHeader(std::string_view name);
    // The host is empty for a URL that is not a full http(s) address.
    static std::string account(std::string_view url, std::string_view header);
    static std::string missingMessage(std::string_view header);

    struct MoveOutcome {
        bool changed = false;      // the parameters changed
        bool keptInClear = false;  // a secret header the keyring did not take
    };
    // Moves the secret headers written in the clear into the keyring and
    // rewrites `headers` (in key order) with the marker in their place. A
    // header the keyring does not take keeps its value (logged once); a text
    // that is no JSON object stays as it is.
    MoveOutcome migrate(AnyCodableMap& data);
    // Whether a secret header still holds a value in the clear: after
    // migrate(), one the keyring did not take.
    static bool holdsTypedSecret(const AnyCodableMap& data);

    // The saved value of a header whose text is the marker: index 0 holds
    // the value, index 1 what the user should do when there is none.
    Resolved load(std::string_view url, std::string_view header) const;

private:
    platform::SecretStore& store_;
    SecretMove move_;
};

}  // namespace qivra::plugins
