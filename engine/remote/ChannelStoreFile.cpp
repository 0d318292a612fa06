#include "engine/remote/ChannelStoreFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/KeepAside.h"

namespace qivra {

ChannelStore ChannelStoreFile::decode(std::string_view bytes) {
    if (bytes.size() > maxBytes)
        throw DecodingError("", "The file is larger than " + std::to_string(maxBytes) + " bytes.");
    try {
        return coding::decodeValue<ChannelStore>(coding::parseJson(bytes));
    } catch (const DecodingError& error) {
        // The parser's message ends with the text it last read, which may
        // hold a token.
        std::string message = error.what();
        if (const auto at = message.find("; last read:"); at != std::string::npos)
            message.resize(at);
        throw DecodingError("", message);
    } catch (const std::exception& error) {
        throw DecodingError("", error.what());
    }
}

std::string ChannelStoreFile::encode(const ChannelStore& store) {
    // nlohmann's objects keep their keys sorted.
    return Json(store).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

ChannelStoreFile::Loaded ChannelStoreFile::load(const std::filesystem::path& file,
                                                platform::TimePoint now) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return {ChannelStore::newDocument(), {}};
    try {
        return {decode(platform::readFileUpToOrThrow(file, maxBytes)), {}};
    } catch (const std::exception& error) {
        std::string problem = file.string() + " could not be decoded";
        try {
            problem += " and was kept as " + platform::keepAside(file, now).string();
        } catch (const std::exception& moveError) {
            problem += std::string(" nor kept aside (") + moveError.what() + ")";
        }
        return {ChannelStore::newDocument(), problem + ": " + error.what()};
    }
}

void ChannelStoreFile::save(const std::filesystem::path& file, const ChannelStore& store) {
    platform::writeFileAtomically(file, encode(store), 0600);
}

}  // namespace qivra
