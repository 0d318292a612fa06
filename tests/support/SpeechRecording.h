#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace qivra::testing {

// The 16-bit samples of a PCM WAV file (its "data" chunk), as a committed
// recording of speech holds them.
inline std::vector<std::int16_t> wavSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            std::vector<std::int16_t> samples(std::min<std::size_t>(size, bytes.size() - at - 8) /
                                              2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error("no audio in " + file.string());
}

// The samples scaled to -1...1.
inline std::vector<float> wavFloats(const std::filesystem::path& file) {
    std::vector<float> out;
    for (const std::int16_t sample : wavSamples(file))
        out.push_back(float(sample) / 32768.0f);
    return out;
}

}  // namespace qivra::testing
