// Decodes the input as a sound file held in memory. Nothing may crash, and
// no decoding yields more than the ten-minute bound of its own format.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/AudioDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra::platform;
    const auto decoded = decodeAudio(std::span<const std::uint8_t>(data, size));
    if (const auto* audio = std::get_if<DecodedAudio>(&decoded)) {
        const auto bound = std::size_t(maxDecodedSeconds) * std::size_t(audio->format.sampleRate) *
                           std::size_t(audio->format.channels);
        if (audio->samples.empty() || audio->samples.size() > bound) std::abort();
    }
    return 0;
}
