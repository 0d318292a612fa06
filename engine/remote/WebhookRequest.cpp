#include "engine/remote/WebhookRequest.h"

#include <algorithm>
#include <vector>

#include "platform/random/Uuid.h"
#include "platform/secrets/ConstantTime.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"

namespace qivra::webhook {

namespace {

std::vector<std::string_view> piecesOf(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> stringAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

ChannelMessage messageOf(ChannelType type, std::string text, std::optional<std::string> sender,
                         std::optional<std::string> name, Date now) {
    return {platform::Uuid::random(),
            type,
            sender.value_or("unknown"),
            std::move(name),
            std::move(text),
            now,
            true};
}

platform::HttpServerResponse response(int status, std::string body) {
    return {status, "application/json", std::move(body)};
}

}  // namespace

std::optional<std::string> headerValue(const platform::HttpServerRequest& request,
                                       std::string_view name) {
    for (const auto& header : request.headers)
        if (asciiEqualsIgnoringCase(header.name, name))
            return platform::trimmedWhitespace(header.value);
    return std::nullopt;
}

std::optional<std::string> queryParameter(std::string_view target, std::string_view name) {
    const auto parts = piecesOf(target, '?');
    if (parts.size() < 2) return std::nullopt;
    for (const std::string_view pair : piecesOf(parts[1], '&')) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == pair.size()) continue;
        if (!asciiEqualsIgnoringCase(pair.substr(0, equals), name)) continue;
        return platform::percentDecoded(pair.substr(equals + 1));
    }
    return std::nullopt;
}

bool isAuthorized(const platform::HttpServerRequest& request,
                  const std::optional<std::string>& expected) {
    if (!expected || expected->empty()) return false;
    std::optional<std::string> presented;
    if (const auto header = headerValue(request, "Authorization")) {
        presented = *header;
        if (header->size() >= 7 && asciiEqualsIgnoringCase(header->substr(0, 7), "bearer "))
            presented = platform::trimmedWhitespace(std::string_view(*header).substr(7));
    } else {
        presented = queryParameter(request.target, "token");
    }
    return presented && platform::equalsInConstantTime(*presented, *expected);
}

std::optional<ChannelMessage> parseMessage(const Json& body, Date now) {
    if (!body.is_object()) return std::nullopt;
    if (const auto event = body.find("event"); event != body.end() && event->is_object()) {
        if (auto text = stringAt(*event, "text"))
            return messageOf(ChannelType::slack, std::move(*text), stringAt(*event, "user"),
                             std::nullopt, now);
    }
    const auto author = body.find("author");
    if (auto content = stringAt(body, "content");
        content && author != body.end() && author->is_object())
        return messageOf(ChannelType::discord, std::move(*content), stringAt(*author, "id"),
                         stringAt(*author, "username"), now);
    if (auto text = stringAt(body, "text")) {
        const auto from = body.find("from");
        const bool hasFrom = from != body.end() && from->is_object();
        return messageOf(ChannelType::teams, std::move(*text),
                         hasFrom ? stringAt(*from, "id") : std::nullopt,
                         hasFrom ? stringAt(*from, "name") : std::nullopt, now);
    }
    return std::nullopt;
}

Outcome answer(const platform::HttpServerRequest& request,
               const std::optional<std::string>& expected, Date now) {
    if (!isAuthorized(request, expected)) return {response(401, "Unauthorized"), std::nullopt};
    if (request.bodyTooLarge) return {response(400, "Invalid JSON"), std::nullopt};
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return {response(400, "Invalid JSON"), std::nullopt};
    return {response(200, R"({"ok":true})"), parseMessage(body, now)};
}

}  // namespace qivra::webhook
