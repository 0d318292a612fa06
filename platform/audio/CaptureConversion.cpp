#include "platform/audio/CaptureConversion.h"

#include <soxr.h>

#include <cstdint>
#include <limits>

namespace qivra::platform {

namespace {

// Larger capture buffers than this are not what any device delivers.
constexpr std::size_t maxFramesPerBuffer = 1 << 20;
constexpr int maxCaptureChannels = 32;

}  // namespace

std::optional<std::size_t> recognitionCapacity(std::size_t frames, int sampleRate) {
    if (sampleRate <= 0 || frames > maxFramesPerBuffer) return std::nullopt;
    const std::uint64_t capacity = std::uint64_t(frames) * recognitionSampleRate / sampleRate;
    if (capacity >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return std::size_t(capacity);
}

std::optional<std::vector<float>> convertForRecognition(std::span<const float> interleaved,
                                                        AudioFormat format) {
    if (format.channels < 1 || format.channels > maxCaptureChannels) return std::nullopt;
    const auto channels = std::size_t(format.channels);
    if (interleaved.size() % channels != 0) return std::nullopt;
    const std::size_t frames = interleaved.size() / channels;
    const auto capacity = recognitionCapacity(frames, format.sampleRate);
    if (!capacity) return std::nullopt;

    std::vector<float> mono(frames);
    const float scale = 1.0f / float(channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (std::size_t channel = 0; channel < channels; ++channel)
            sum += interleaved[frame * channels + channel];
        mono[frame] = sum * scale;
    }
    if (format.sampleRate == recognitionSampleRate) return mono;

    std::vector<float> output(*capacity);
    if (output.empty()) return output;
    std::size_t written = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_error_t error =
        soxr_oneshot(format.sampleRate, recognitionSampleRate, 1, mono.data(), frames, nullptr,
                     output.data(), output.size(), &written, &io, &quality, nullptr);
    if (error != nullptr) return std::nullopt;
    output.resize(written);
    return output;
}

}  // namespace qivra::platform
