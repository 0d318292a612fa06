#include "plugins/input-text-scripts/SecretMarker.h"

#include "platform/text/Trim.h"

namespace qivra::plugins {

bool SecretMarker::isMarker(const std::optional<std::string>& value) {
    return value && *value == keychain;
}

bool SecretMarker::isPlaintextSecret(const std::optional<std::string>& value) {
    if (!value) return false;
    const std::string trimmed = platform::trimmedWhitespace(*value);
    return !trimmed.empty() && trimmed != keychain;
}

}  // namespace qivra::plugins
