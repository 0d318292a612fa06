#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qivra {

// Where the Telegram poll resumes after a quit or a crash: the offset past
// the last update handed over, for one bot. It is written before any of
// those updates runs and confirmed to Telegram by the next poll, so an
// update handled just before the process ended is never fetched and run
// again. The file is private (0600) and holds the bot's public id (the
// token's part before ':'), never the token.
class TelegramOffsetFile {
public:
    explicit TelegramOffsetFile(std::filesystem::path file) : file_(std::move(file)) {}

    // The offset stored for `botID`; 0 (Telegram's "every unconfirmed
    // update") when there is none, it is for another bot or the file is bad.
    std::int64_t load(std::string_view botID) const;
    // Atomically, mode 0600 from the start; throws std::system_error.
    void store(std::string_view botID, std::int64_t offset) const;

    // The bot's id in a token ("123:ABC" → "123"); empty when it has none.
    static std::string botID(std::string_view token);

private:
    std::filesystem::path file_;
};

}  // namespace qivra
