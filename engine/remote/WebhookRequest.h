#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/channels/ChannelMessage.h"
#include "platform/net/HttpListener.h"

namespace qivra {

// The webhook endpoint's answers: pure functions of one request as the
// listener read it (headers, then exactly Content-Length bytes of body),
// so they take untrusted bytes and never throw.
namespace webhook {

// The value of the first header named `name` (any case), trimmed.
std::optional<std::string> headerValue(const platform::HttpServerRequest& request,
                                       std::string_view name);
// The query parameter `name` (any case) of the request target, percent
// escapes removed; the query ends at a second "?". Nothing for a missing
// pair, a pair without a value or invalid escapes.
std::optional<std::string> queryParameter(std::string_view target, std::string_view name);
// The presented token: the Authorization header's (after "bearer" in any
// case and any blanks), or else the "token" query parameter's; compared with
// `expected` in constant time. Refused when nothing is expected.
bool isAuthorized(const platform::HttpServerRequest& request,
                  const std::optional<std::string>& expected);
// A Slack event, a Discord message or a Teams message, tried in that order;
// nothing for any other object.
std::optional<ChannelMessage> parseMessage(const Json& body, Date now);

struct Outcome {
    platform::HttpServerResponse response;
    std::optional<ChannelMessage> message;  // to hand to the channel manager
};
// 401 "Unauthorized" without the right token, 400 "Invalid JSON" for a body
// that is no JSON object (or too large), else 200 {"ok":true}.
Outcome answer(const platform::HttpServerRequest& request,
               const std::optional<std::string>& expected, Date now);

}  // namespace webhook

}  // namespace qivra
