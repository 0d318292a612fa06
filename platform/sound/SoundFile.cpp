#include "platform/sound/SoundFile.h"

#include <cstdint>
#include <span>
#include <variant>

#include "platform/files/BoundedRead.h"

namespace qivra::platform {

std::optional<DecodedAudio> decodedSoundFile(const std::filesystem::path& path) {
    const BoundedRead read = readFileUpTo(path, maxSoundFileBytes);
    if (!read.ok()) return std::nullopt;
    auto decoded = decodeAudio(
        std::span(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
    if (auto* audio = std::get_if<DecodedAudio>(&decoded)) return std::move(*audio);
    return std::nullopt;
}

}  // namespace qivra::platform
