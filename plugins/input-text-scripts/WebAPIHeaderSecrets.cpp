#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/net/Url.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {

namespace {

constexpr std::array<std::string_view, 3> secretNames{"authorization", "proxy-authorization",
                                                      "cookie"};
constexpr std::array<std::string_view, 5> secretParts{"api-key", "apikey", "token", "secret",
                                                      "password"};

// The `headers` text parsed as a JSON object; discarded when it is none.
nlohmann::json headerObject(const AnyCodableMap& data) {
    const std::string text =
        platform::trimmedWhitespace(stringParameter(data, "headers").value_or(""));
    if (text.empty()) return nlohmann::json::value_t::discarded;
    auto object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object()) return nlohmann::json::value_t::discarded;
    return object;
}

// A secret header written in the clear: a text that is neither blank nor the marker.
bool isTypedSecret(const std::string& name, const nlohmann::json& value) {
    return value.is_string() && WebAPIHeaderSecrets::isSecretHeader(name) &&
           SecretMarker::isPlaintextSecret(value.get<std::string>());
}

}  // namespace

bool WebAPIHeaderSecrets::isSecretHeader(std::string_view name) {
    const std::string lower = platform::lowercased(name);
    for (std::string_view exact : secretNames)
        if (lower == exact) return true;
    for (std::string_view part : secretParts)
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

std::string WebAPIHeaderSecrets::account(std::string_view url, std::string_view header) {
    const auto parsed = platform::parseHttpUrl(platform::trimmedWhitespace(url));
    return platform::lowercased("web-api." + (parsed ? parsed->host : std::string()) + "|" +
                                std::string(header));
}

std::string WebAPIHeaderSecrets::missingMessage(std::string_view header) {
    return "The saved value of header “" + std::string(header) +
           "” is missing. Type it again in the command.";
}

bool WebAPIHeaderSecrets::migrate(AnyCodableMap& data) {
    auto object = headerObject(data);
    if (object.is_discarded()) return false;
    const std::string url = stringParameter(data, "url").value_or("");
    bool changed = false;
    for (auto& [name, value] : object.items()) {
        if (!isTypedSecret(name, value)) continue;
        if (!move_.moveIntoKeyring(account(url, name), value.get<std::string>())) continue;
        value = std::string(SecretMarker::keychain);
        changed = true;
    }
    if (changed)
        data["headers"] =
            AnyCodable(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return changed;
}

bool WebAPIHeaderSecrets::holdsTypedSecret(const AnyCodableMap& data) {
    const auto object = headerObject(data);
    if (object.is_discarded()) return false;
    for (const auto& [name, value] : object.items())
        if (isTypedSecret(name, value)) return true;
    return false;
}

WebAPIHeaderSecrets::Resolved WebAPIHeaderSecrets::load(std::string_view url,
                                                        std::string_view header) const {
    const auto result = store_.read(SecretMarker::service, account(url, header));
    if (result.ok()) return Resolved(std::in_place_index<0>, result.secret);
    if (result.isFailure())
        return Resolved(std::in_place_index<1>,
                        "The keyring could not give the saved value of header “" +
                            std::string(header) + "”: " + result.message);
    return Resolved(std::in_place_index<1>, missingMessage(header));
}

}  // namespace qivra::plugins
