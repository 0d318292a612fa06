#include "engine/QivraKeychain.h"

namespace qivra {

namespace {

// Where versions before the current item kept the run token.
constexpr std::string_view legacyTokenService = "com.halvane.qivrapro.urlscheme";
constexpr std::string_view legacyTokenAccount = "qivra.urlSchemeRunToken";

}  // namespace

std::optional<std::string> QivraKeychain::load(std::string_view account) {
    if (auto found = fetch(account); found.ok()) return found.secret;
    if (account != Account::urlSchemeRunToken) return std::nullopt;
    auto legacy = store_.read(legacyTokenService, legacyTokenAccount);
    if (!legacy.ok()) return std::nullopt;
    save(account, legacy.secret);  // the legacy item stays where it is
    return legacy.secret;
}

platform::SecretResult QivraKeychain::fetch(std::string_view account) {
    return store_.read(service, account);
}

platform::SecretResult QivraKeychain::save(std::string_view account, std::string_view value) {
    return store_.store(service, account, value);
}

void QivraKeychain::remove(std::string_view account) {
    store_.remove(service, account);
}

}  // namespace qivra
