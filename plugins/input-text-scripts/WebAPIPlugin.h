#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "models/commands/ActionPlugin.h"
#include "platform/net/HttpClient.h"
#include "platform/secrets/SecretStore.h"
#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"

namespace qivra::plugins {

// "WebAPIAction": sends one HTTP(S) request (method, headers given as a JSON
// object of texts, an optional text body, a time-out) and answers with the
// status and the text of the response; a status outside 2xx is a failure
// carrying the same text. Redirects are followed. The time-out is an idle
// time: no byte for that long ends the request; the whole wait is the
// time-out and 5 s more. A header whose value is the marker sends the value
// saved in the keyring (WebAPIHeaderSecrets), and only over https or to this
// computer; such a request follows redirects within its site alone.
// `execute` blocks its thread; any thread.
class WebAPIPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "WebAPIAction";
    static constexpr std::array<const char*, 5> methods{"GET", "POST", "PUT", "PATCH", "DELETE"};
    static constexpr double defaultTimeout = 30;  // seconds
    static constexpr double extraWait = 5;        // seconds past the time-out
    static constexpr std::size_t shownCharacters = 2000;
    static constexpr const char* exampleAddress = "https://api.example.com/items";

    // Header names, compared without regard to letter case.
    struct HeaderNameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Headers = std::map<std::string, std::string, HeaderNameLess>;
    // The headers, or a message for the user.
    using Checked = std::variant<Headers, std::string>;

    // `http` may be null in runs without a network: requests then fail.
    // Without `secrets` a marked header has no saved value.
    explicit WebAPIPlugin(platform::HttpClient* http, platform::SecretStore* secrets = nullptr)
        : http_(http) {
        if (secrets != nullptr) headerSecrets_.emplace(*secrets);
    }

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // "method" trimmed and upper-cased; "GET" when absent.
    static std::string httpMethod(const AnyCodableMap& data);
    static Checked headers(const AnyCodableMap& data);

private:
    // The headers to send, markers replaced by their saved values; or a
    // message for the user.
    Checked sentHeaders(const AnyCodableMap& data, const std::string& url) const;

    platform::HttpClient* http_;
    std::optional<WebAPIHeaderSecrets> headerSecrets_;
};

}  // namespace qivra::plugins
