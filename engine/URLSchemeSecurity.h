#pragma once

#include <optional>
#include <string>

#include "engine/QivraKeychain.h"

namespace qivra {

// The run token that `qivra://` links which act (run, start, stop) must
// carry: 32 upper-case hexadecimal characters, made once and kept in the
// keyring. Never shown or logged by the engine.
class URLSchemeSecurity {
public:
    explicit URLSchemeSecurity(QivraKeychain& keychain) : keychain_(keychain) {}

    // The stored token, or a new one that is stored first. A stored token
    // is never replaced while it is present and not empty.
    std::string runToken();
    // Whether `token` is the stored one (whole text, case-sensitive, compared
    // in constant time). The keyring is read on every call.
    bool validateRunToken(const std::optional<std::string>& token);

private:
    QivraKeychain& keychain_;
};

}  // namespace qivra
