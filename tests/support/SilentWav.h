#pragma once

#include <cstdint>
#include <string>

namespace qivra::testing {

// The bytes of a RIFF/WAVE file of `frames` frames of 16-bit mono silence
// at `sampleRate`.
inline std::string silentWav(std::uint32_t sampleRate, std::uint32_t frames) {
    std::string bytes = "RIFF";
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);  // format chunk size
    put(1, 2);   // linear PCM
    put(1, 2);   // one channel
    put(sampleRate, 4);
    put(sampleRate * 2, 4);  // bytes per second
    put(2, 2);               // bytes per frame
    put(16, 2);              // bits per sample
    bytes += "data";
    put(frames * 2, 4);
    bytes.append(frames * 2, '\0');
    return bytes;
}

}  // namespace qivra::testing
