#include "engine/remote/TelegramUpdates.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/random/Uuid.h"

namespace qivra::telegram {

namespace {

std::string methodURL(std::string_view baseURL, std::string_view token, std::string_view method) {
    return std::string(baseURL) + "/bot" + std::string(token) + "/" + std::string(method);
}

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A message's "date" (Unix time, seconds), when a date can hold it.
std::optional<Date> sentAt(const Json& message) {
    const Json* date = member(message, "date");
    if (!date || !date->is_number_integer()) return std::nullopt;
    const auto seconds = date->get<std::int64_t>();
    constexpr auto latest = std::chrono::floor<std::chrono::seconds>(Date::duration::max());
    if (seconds < 0 || seconds > latest.count()) return std::nullopt;
    return Date(std::chrono::seconds(seconds));
}

}  // namespace

platform::HttpRequest pollRequest(std::string_view baseURL, std::string_view token,
                                  std::int64_t offset) {
    platform::HttpRequest request;
    request.method = "GET";
    request.url = methodURL(baseURL, token, "getUpdates") + "?offset=" + std::to_string(offset) +
                  "&timeout=30";
    request.timeout = platform::seconds(35);
    request.maxResponseBytes = 8 * 1024 * 1024;
    return request;
}

platform::HttpRequest sendMessageRequest(std::string_view baseURL, std::string_view token,
                                         std::string_view chatID, std::string_view text) {
    platform::HttpRequest request;
    request.url = methodURL(baseURL, token, "sendMessage");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = Json{{"chat_id", std::string(chatID)}, {"text", std::string(text)}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
    request.timeout = platform::seconds(60);
    return request;
}

Updates parseUpdates(std::string_view body, std::int64_t offset) {
    Updates updates;
    const Json root = Json::parse(body, nullptr, false);
    const Json* ok = member(root, "ok");
    const Json* result = member(root, "result");
    if (!ok || *ok != true || !result || !result->is_array()) return updates;
    for (const Json& update : *result) {
        const Json* id = member(update, "update_id");
        if (!id || !id->is_number_integer()) continue;
        const auto updateID = id->get<std::int64_t>();
        if (updateID == std::numeric_limits<std::int64_t>::max() || updateID < offset) continue;
        updates.nextOffset = std::max(updates.nextOffset.value_or(0), updateID + 1);
        const Json* message = member(update, "message");
        const Json* text = message ? member(*message, "text") : nullptr;
        const Json* from = message ? member(*message, "from") : nullptr;
        const Json* sender = from ? member(*from, "id") : nullptr;
        const auto sent = message ? sentAt(*message) : std::nullopt;
        if (!text || !text->is_string() || !sender || !sender->is_number_integer() || !sent)
            continue;
        const Json* firstName = member(*from, "first_name");
        updates.messages.push_back({platform::Uuid::random(), ChannelType::telegram,
                                    std::to_string(sender->get<std::int64_t>()),
                                    firstName && firstName->is_string()
                                        ? std::optional(firstName->get<std::string>())
                                        : std::nullopt,
                                    text->get<std::string>(), *sent, true});
    }
    return updates;
}

}  // namespace qivra::telegram
