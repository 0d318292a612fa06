#include "engine/remote/ChannelStoreFile.h"

#include "platform/files/AtomicFile.h"

namespace qivra {

std::optional<ChannelStore> ChannelStoreFile::decode(std::string_view bytes) {
    if (bytes.size() > maxBytes) return std::nullopt;
    const Json json = Json::parse(bytes, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        return json.get<ChannelStore>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string ChannelStoreFile::encode(const ChannelStore& store) {
    // nlohmann's objects keep their keys sorted.
    return Json(store).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

ChannelStore ChannelStoreFile::load(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const auto bytes = !error && size <= maxBytes ? platform::readWholeFile(file) : std::nullopt;
    if (bytes) {
        if (auto store = decode(*bytes)) return *store;
    }
    return ChannelStore::newDocument();
}

void ChannelStoreFile::save(const std::filesystem::path& file, const ChannelStore& store) {
    platform::writeFileAtomically(file, encode(store), 0600);
}

}  // namespace qivra
