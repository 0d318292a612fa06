#include "engine/remote/TelegramOffsetFile.h"

#include <algorithm>

#include "models/json/Coding.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"

namespace qivra {

namespace {

constexpr std::size_t maxBytes = 4096;

}  // namespace

std::int64_t TelegramOffsetFile::load(std::string_view botID) const {
    const auto read = platform::readFileUpTo(file_, maxBytes);
    if (!read.ok()) return 0;
    const Json json = Json::parse(read.bytes, nullptr, false);
    if (!json.is_object()) return 0;
    const auto bot = json.find("bot");
    const auto offset = json.find("offset");
    if (bot == json.end() || !bot->is_string() || *bot != botID) return 0;
    if (offset == json.end() || !offset->is_number_integer()) return 0;
    return std::max<std::int64_t>(offset->get<std::int64_t>(), 0);
}

void TelegramOffsetFile::store(std::string_view botID, std::int64_t offset) const {
    const Json json{{"bot", botID}, {"offset", offset}};
    platform::writeFileAtomically(file_, json.dump() + "\n", 0600);
}

std::string TelegramOffsetFile::botID(std::string_view token) {
    const auto colon = token.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(token.substr(0, colon));
}

}  // namespace qivra
