#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/channels/ChannelMessage.h"
#include "platform/net/HttpClient.h"

namespace qivra::telegram {

// The Bot API's long poll: the server holds it up to 30 s.
platform::HttpRequest pollRequest(std::string_view baseURL, std::string_view token,
                                  std::int64_t offset);
// A reply to a chat.
platform::HttpRequest sendMessageRequest(std::string_view baseURL, std::string_view token,
                                         std::string_view chatID, std::string_view text);

struct Updates {
    // The offset the next poll asks for: one past the last update_id seen,
    // or nothing when the body confirms no update.
    std::optional<std::int64_t> nextOffset;
    std::vector<ChannelMessage> messages;
};

// Reads a getUpdates answer (untrusted). Nothing is taken from a body that
// is no JSON object, whose "ok" is not true or whose "result" is no array.
// Updates below `offset` were handed over before (Telegram sends them again
// only while that offset is unconfirmed) and are skipped. Every other update
// with an update_id moves the offset; only text messages with a
// sending user and a date become messages, sent by that user ("from.id": in
// a group the chat's id would admit every member) at that date.
Updates parseUpdates(std::string_view body, std::int64_t offset);

}  // namespace qivra::telegram
