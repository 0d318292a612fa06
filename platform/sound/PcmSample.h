#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qivra::platform {

// Sound as 16-bit signed samples, channels interleaved.
struct PcmSample {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads a RIFF/WAVE file of 16-bit linear PCM (the form the product ships);
// nothing for any other format or for a file that is cut short.
std::optional<PcmSample> decodeWav(std::span<const unsigned char> bytes);

}  // namespace qivra::platform
