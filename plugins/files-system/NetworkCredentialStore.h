#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/AnyCodable.h"
#include "platform/secrets/SecretStore.h"
#include "plugins/input-text-scripts/SecretMove.h"

namespace qivra::plugins {

// The passwords of network-volume mount commands, kept in the keyring under
// "network." + server + "|" + user name (both lower-cased, as they stand in
// the command, the server without a password of its own); the command
// keeps the marker instead. A password typed into the server address
// ("smb://bob:secret@host") counts as the command's password when it has
// no other, and leaves the address when it moves.
class NetworkCredentialStore {
public:
    explicit NetworkCredentialStore(platform::SecretStore& store)
        : store_(store), move_(store, "password of a network-volume command") {}

    static std::string account(std::string_view server, std::string_view username);
    // The password in the clear or the marker, from "password" then
    // "Password": text, else bytes holding UTF-16 text.
    static std::optional<std::string> plainPassword(const AnyCodableMap& data);

    std::string load(std::string_view server, std::string_view username) const;
    void save(std::string_view server, std::string_view username, std::string_view password);
    void remove(std::string_view server, std::string_view username);

    // The password for a mount command: a plaintext one (in the password
    // key, else in the address) is stored and returned, the marker (or
    // none) reads the keyring.
    std::string resolve(const AnyCodableMap& data);

    // Copies the older key names ("Server", "Directory", "User", "Config")
    // to the current ones, then moves a plaintext password into the keyring
    // and leaves the marker, also with no server. True when a password
    // moved. When the keyring cannot keep it, the password stays in the
    // parameters (logged once).
    bool migrate(AnyCodableMap& data);
    // Whether the parameters hold a typed password (not the marker) that
    // migrate() can move: after it, one the keyring did not take.
    static bool holdsTypedPassword(const AnyCodableMap& data);

private:
    platform::SecretStore& store_;
    SecretMove move_;
};

}  // namespace qivra::plugins
