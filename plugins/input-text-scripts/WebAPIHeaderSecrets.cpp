#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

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

// The `headers` text as the plugin reads it.
std::string headersText(const AnyCodableMap& data) {
    const AnyCodable* headers = parameter(data, "headers");
    if (headers == nullptr || headers->kind() != AnyCodable::Kind::String) return {};
    return headers->visit([](const auto& payload) {
        if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, std::string_view>)
            return platform::trimmedWhitespace(payload);
        else
            return std::string();
    });
}

// The `headers` text parsed as a JSON object; discarded when it is none.
nlohmann::json headerObject(const AnyCodableMap& data) {
    const std::string text = headersText(data);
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

// Reads a `headers` text without building it, noting for each secret header
// of the top-level object whether its value (the last one, as a parse keeps
// it) is written in the clear. Saves read every HTTP request command's
// headers, and nearly all hold nothing to move.
class TypedSecretScan final : public nlohmann::json::json_sax_t {
public:
    bool holdsTypedSecret() const {
        return object_ && std::any_of(typed_.begin(), typed_.end(),
                                      [](const auto& entry) { return entry.second; });
    }

    bool null() override { return value(nullptr); }
    bool boolean(bool) override { return value(nullptr); }
    bool number_integer(number_integer_t) override { return value(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return value(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return value(nullptr); }
    bool string(string_t& text) override { return value(&text); }
    bool binary(binary_t&) override { return value(nullptr); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) object_ = true;
        return value(nullptr) && ++depth_ > 0;
    }
    bool end_object() override { return --depth_ >= 0; }
    bool start_array(std::size_t) override { return value(nullptr) && ++depth_ > 0; }
    bool end_array() override { return --depth_ >= 0; }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        secretKey_ = WebAPIHeaderSecrets::isSecretHeader(name);
        if (secretKey_) key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        object_ = false;
        return false;
    }

private:
    // A value at the top level must be the object; one inside it belongs to key_.
    bool value(const string_t* text) {
        if (depth_ == 0) return object_;
        if (depth_ == 1 && secretKey_)
            remember(text != nullptr && SecretMarker::isPlaintextSecret(*text));
        return true;
    }

    void remember(bool typed) {
        for (auto& [name, held] : typed_)
            if (name == key_) {
                held = typed;
                return;
            }
        typed_.emplace_back(key_, typed);
    }

    bool object_ = false;
    int depth_ = 0;
    bool secretKey_ = false;
    std::string key_;                                  // the last secret header name of the object
    std::vector<std::pair<std::string, bool>> typed_;  // few: a map costs more
};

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

WebAPIHeaderSecrets::MoveOutcome WebAPIHeaderSecrets::migrate(AnyCodableMap& data) {
    MoveOutcome outcome;
    if (!holdsTypedSecret(data)) return outcome;
    auto object = headerObject(data);
    const std::string url = stringParameter(data, "url").value_or("");
    for (auto& [name, value] : object.items()) {
        if (!isTypedSecret(name, value)) continue;
        if (!move_.moveIntoKeyring(account(url, name), value.get<std::string>())) {
            outcome.keptInClear = true;
            continue;
        }
        value = std::string(SecretMarker::keychain);
        outcome.changed = true;
    }
    if (outcome.changed)
        data["headers"] =
            AnyCodable(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return outcome;
}

bool WebAPIHeaderSecrets::holdsTypedSecret(const AnyCodableMap& data) {
    TypedSecretScan scan;
    return nlohmann::json::sax_parse(headersText(data), &scan) && scan.holdsTypedSecret();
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
