// Webhook requests come from the network: whatever the bytes, answering one
// (authorisation, query decoding, body shapes) must never crash, and a
// request without the token must never be taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/remote/WebhookRequest.h"

namespace {

// The request as the listener hands it over: the request line, headers up
// to the first empty line, and the rest as the body.
qivra::platform::HttpServerRequest requestOf(std::string_view raw) {
    qivra::platform::HttpServerRequest request;
    const auto lineEnd = [&](std::size_t from) {
        const auto end = raw.find('\n', from);
        return end == std::string_view::npos ? raw.size() : end;
    };
    std::size_t at = lineEnd(0);
    const std::string_view first = raw.substr(0, at);
    const auto space = first.find(' ');
    request.method = std::string(first.substr(0, space));
    if (space != std::string_view::npos) {
        const auto next = first.find(' ', space + 1);
        request.target = std::string(first.substr(space + 1, next - space - 1));
    }
    while (at < raw.size()) {
        const std::size_t end = lineEnd(at + 1);
        std::string_view line = raw.substr(at + 1, end - at - 1);
        at = end;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.push_back(
            {std::string(line.substr(0, colon)), std::string(line.substr(colon + 1))});
    }
    if (at < raw.size()) request.body = std::string(raw.substr(at + 1));
    request.bodyTooLarge = request.body.size() > 65536;
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto request = requestOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string token = "0123456789ABCDEF0123456789ABCDEF";
    const auto outcome = qivra::webhook::answer(request, token, {});
    if (outcome.message && outcome.response.status != 200) std::abort();
    if (qivra::webhook::answer(request, std::nullopt, {}).response.status != 401) std::abort();
    (void)qivra::webhook::queryParameter(request.target, "token");
    return 0;
}
