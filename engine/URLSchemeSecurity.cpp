#include "engine/URLSchemeSecurity.h"

#include <algorithm>

#include "platform/random/Uuid.h"

namespace qivra {

std::string URLSchemeSecurity::runToken() {
    if (auto stored = keychain_.load(QivraKeychain::Account::urlSchemeRunToken);
        stored && !stored->empty())
        return *stored;
    std::string token = platform::Uuid::random().uuidString();
    std::erase(token, '-');
    keychain_.save(QivraKeychain::Account::urlSchemeRunToken, token);
    return token;
}

bool URLSchemeSecurity::validateRunToken(const std::optional<std::string>& token) {
    if (!token || token->empty()) return false;
    const auto stored = keychain_.load(QivraKeychain::Account::urlSchemeRunToken);
    if (!stored || stored->empty()) return false;
    // Constant time over the stored token's length, so a caller cannot find
    // the token character by character from the answer's timing.
    unsigned char difference = token->size() == stored->size() ? 0 : 1;
    for (std::size_t i = 0; i < stored->size(); ++i) {
        const char given = i < token->size() ? (*token)[i] : '\0';
        difference |= static_cast<unsigned char>(given ^ (*stored)[i]);
    }
    return difference == 0;
}

}  // namespace qivra
