#include "plugins/input-text-scripts/WebAPIPlugin.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/net/Url.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "plugins/input-text-scripts/BoundedHttpWait.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/SecretMarker.h"
#include "plugins/input-text-scripts/TruncatedOutput.h"

namespace qivra::plugins {

namespace {

// Longer waits gain nothing and would overflow the clock's range.
constexpr double longestTimeout = 24 * 60 * 60;

std::string trimmedText(const AnyCodableMap& data, std::string_view key) {
    return platform::trimmedWhitespace(stringParameter(data, key).value_or(""));
}

// The address to ask, with what is wrong with it when it cannot be asked.
struct Address {
    std::string url;
    std::optional<std::string> problem;
};

Address address(const AnyCodableMap& data) {
    Address address{trimmedText(data, "url"), std::nullopt};
    if (address.url.empty())
        address.problem =
            "Enter a URL, for example " + std::string(WebAPIPlugin::exampleAddress) + ".";
    else if (!platform::parseHttpUrl(address.url))
        address.problem = "Enter a full URL starting with http:// or https://.";
    return address;
}

double timeoutSeconds(const AnyCodableMap& data) {
    const AnyCodable* value = parameter(data, "timeout");
    if (value == nullptr || value->kind() == AnyCodable::Kind::String)
        return WebAPIPlugin::defaultTimeout;
    return value->doubleValue().value_or(WebAPIPlugin::defaultTimeout);
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// A line break would start a header line of its own.
std::string lineBreakProblem(const std::string& name) {
    return "Header “" + name + "” must not contain a line break.";
}

// The first header whose value the keyring holds.
const std::string* savedHeader(const WebAPIPlugin::Headers& headers) {
    for (const auto& [name, value] : headers)
        if (SecretMarker::isMarker(value)) return &name;
    return nullptr;
}

}  // namespace

bool WebAPIPlugin::HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return platform::lowercased(a) < platform::lowercased(b);
}

std::string WebAPIPlugin::httpMethod(const AnyCodableMap& data) {
    std::string method = trimmedText(data, "method");
    if (method.empty()) return "GET";
    std::ranges::transform(method, method.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
    return method;
}

WebAPIPlugin::Checked WebAPIPlugin::headers(const AnyCodableMap& data) {
    const std::string text = trimmedText(data, "headers");
    if (text.empty()) return Headers{};
    const auto object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::string(
            "Headers must be a JSON object, for example {\"Accept\": \"application/json\"}.");
    Headers headers;
    for (const auto& [name, value] : object.items()) {
        if (!value.is_string())
            return "Header “" + name + "” must be text, not a number or a list.";
        const auto& written = value.get_ref<const std::string&>();
        if (hasLineBreak(name) || hasLineBreak(written)) return lineBreakProblem(name);
        headers.insert_or_assign(name, written);
    }
    return headers;
}

WebAPIPlugin::Checked WebAPIPlugin::sentHeaders(const AnyCodableMap& data,
                                                const std::string& url) const {
    auto checked = headers(data);
    auto* headerMap = std::get_if<Headers>(&checked);
    if (headerMap == nullptr) return checked;
    for (auto& [name, value] : *headerMap) {
        if (!SecretMarker::isMarker(value)) continue;
        if (!headerSecrets_) return WebAPIHeaderSecrets::missingMessage(name);
        auto saved = headerSecrets_->load(url, name);
        if (saved.index() == 1) return std::get<1>(std::move(saved));
        value = std::get<0>(std::move(saved));
        if (hasLineBreak(value)) return lineBreakProblem(name);
    }
    return checked;
}

std::optional<std::string> WebAPIPlugin::validate(const AnyCodableMap& data) const {
    if (auto problem = address(data).problem) return problem;
    if (std::ranges::find(methods, httpMethod(data)) == methods.end())
        return "Choose a method: GET, POST, PUT, PATCH, or DELETE.";
    if (const auto checked = headers(data); auto* message = std::get_if<std::string>(&checked))
        return *message;
    if (const AnyCodable* value = parameter(data, "timeout");
        value != nullptr && value->kind() != AnyCodable::Kind::String)
        if (const auto seconds = value->doubleValue(); seconds && !(*seconds > 0))
            return "Timeout must be greater than 0 seconds.";
    return std::nullopt;
}

PluginResult WebAPIPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const double timeout = std::min(timeoutSeconds(data), longestTimeout);
    platform::HttpRequest request;
    request.url = address(data).url;
    request.method = httpMethod(data);
    request.followRedirects = true;
    request.idleTimeout = platform::seconds(timeout);
    // The wait below ends the request; the client's own limit stays out of its way.
    request.timeout = platform::seconds(timeout + extraWait + 1);
    // The saved secrets go only where nobody reads them on the way, and
    // only to the site they were saved for.
    if (const auto written = headers(data);
        const std::string* saved = savedHeader(std::get<Headers>(written))) {
        if (!platform::isPrivateChannel(*platform::parseHttpUrl(request.url)))
            return PluginResult::failure("HTTP request not sent: header “" + *saved +
                                         "” holds a saved secret, which is sent only over https "
                                         "or to this computer.");
        request.redirectsStayOnOrigin = true;
    }
    auto checkedHeaders = sentHeaders(data, request.url);
    if (auto* message = std::get_if<std::string>(&checkedHeaders))
        return PluginResult::failure(*message);
    auto headerMap = std::get<Headers>(std::move(checkedHeaders));
    if (http_ == nullptr)
        return PluginResult::failure("HTTP request failed: this run has no network connection.");
    if (std::string body = trimmedText(data, "body"); !body.empty()) {
        request.body = std::move(body);
        headerMap.try_emplace("Content-Type", "application/json");
    }
    for (auto& [name, value] : headerMap)
        request.headers.push_back({name, value});

    const auto outcome = sendWithin(*http_, request, platform::seconds(timeout + extraWait), stop);
    if (outcome.stopped) return PluginResult::stopped();
    if (outcome.timedOut) return PluginResult::failure("HTTP request timed out");
    if (outcome.error)
        return PluginResult::failure("HTTP request failed: " + std::string(outcome.error->what()));
    const long status = outcome.response->status;
    const std::string& body = outcome.response->body;
    const std::string text = platform::isValidUtf8(body)
                                 ? cutWithDots(platform::trimmedWhitespace(body), shownCharacters)
                                 : std::string();
    const std::string output = "HTTP " + std::to_string(status) +
                               (text.empty() ? ". The server sent no text." : "\n" + text);
    if (status >= 200 && status <= 299) return PluginResult::successWithOutput(output);
    return PluginResult::failure(output);
}

}  // namespace qivra::plugins
