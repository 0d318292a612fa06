#include "platform/sound/PcmSample.h"

#include <string_view>

namespace qivra::platform {

namespace {

std::uint32_t littleEndian(std::span<const unsigned char> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool tagAt(std::span<const unsigned char> bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + 4 &&
           std::string_view(reinterpret_cast<const char*>(&bytes[at]), 4) == tag;
}

}  // namespace

std::optional<PcmSample> decodeWav(std::span<const unsigned char> bytes) {
    constexpr std::uint16_t linearPcm = 1;
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
    std::optional<PcmSample> format;
    // Chunks follow one another, each padded to an even length.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) return std::nullopt;
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16 || littleEndian(bytes, body, 2) != linearPcm ||
                littleEndian(bytes, body + 14, 2) != 16)
                return std::nullopt;
            format = PcmSample{littleEndian(bytes, body + 4, 4),
                               static_cast<std::uint16_t>(littleEndian(bytes, body + 2, 2)),
                               {}};
            if (format->channels == 0 || format->sampleRate == 0) return std::nullopt;
        } else if (tagAt(bytes, at, "data")) {
            if (!format) return std::nullopt;
            for (std::size_t i = 0; i + 1 < size; i += 2)
                format->samples.push_back(
                    static_cast<std::int16_t>(littleEndian(bytes, body + i, 2)));
            if (format->samples.empty()) return std::nullopt;
            return format;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace qivra::platform
