#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::plugins {

// A command parameter whose secret lives in the keyring holds this marker
// instead of the value.
struct SecretMarker {
    static constexpr std::string_view keychain = "<keychain>";
    // The keyring's service for command secrets, the same in every host process.
    static constexpr std::string_view service = "com.halvane.qivrapro";

    // Exactly the marker: no trimming, case-sensitive.
    static bool isMarker(const std::optional<std::string>& value);
    // A secret still stored in the clear: not empty after trimming and not
    // the marker (trimmed).
    static bool isPlaintextSecret(const std::optional<std::string>& value);
};

}  // namespace qivra::plugins
