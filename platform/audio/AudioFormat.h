#pragma once

#include <cstdint>
#include <span>

namespace qivra::platform {

// Interleaved PCM as the audio seams carry it.
struct AudioFormat {
    int sampleRate = 22050;
    int channels = 1;

    bool operator==(const AudioFormat&) const = default;
};

using PcmSamples = std::span<const std::int16_t>;

}  // namespace qivra::platform
