#include "platform/speech/WhisperModelHeader.h"

#include <array>
#include <fstream>
#include <system_error>

namespace qivra::platform {

namespace {

std::int32_t readInt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t value =
        std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
        std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

bool within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

constexpr std::uint32_t ggmlMagic = 0x67676d6c;  // "ggml", little-endian
constexpr std::int32_t quantizationVersionFactor = 1000;
constexpr std::int32_t largestFileType = 20;  // ggml's ftype values

}  // namespace

bool checkWhisperModelHeader(std::span<const std::uint8_t> head, std::uintmax_t fileSize) {
    if (head.size() < whisperModelHeaderBytes || fileSize < whisperModelHeaderBytes) return false;
    if (static_cast<std::uint32_t>(readInt(head, 0)) != ggmlMagic) return false;
    const auto field = [&](int index) { return readInt(head, 4 + 4 * std::size_t(index)); };
    const std::int32_t vocab = field(0), audioContext = field(1), audioState = field(2),
                       audioHeads = field(3), audioLayers = field(4), textContext = field(5),
                       textState = field(6), textHeads = field(7), textLayers = field(8),
                       mels = field(9), fileType = field(10);
    const std::int32_t melRows = readInt(head, 48), fftBins = readInt(head, 52);
    if (!within(vocab, 51864, 51866)) return false;
    if (!within(audioContext, 1, 1500) || !within(textContext, 1, 448)) return false;
    if (!within(audioState, 1, 4096) || textState != audioState) return false;
    if (!within(audioHeads, 1, 64) || audioState % audioHeads != 0) return false;
    if (!within(textHeads, 1, 64) || textState % textHeads != 0) return false;
    if (!within(audioLayers, 1, 64) || !within(textLayers, 1, 64)) return false;
    if (mels != 80 && mels != 128) return false;
    if (!within(fileType, 0, 10 * quantizationVersionFactor) ||
        fileType % quantizationVersionFactor > largestFileType)
        return false;
    if (melRows != mels || fftBins != 201) return false;
    // The filters and at least the weights every model holds in full must
    // fit: the two positional embeddings (32-bit floats) and the token
    // embedding at no less than half a byte a weight, the most any
    // quantization saves. A cut file fails here; whisper.cpp would take a
    // file without tensors for an empty test model.
    const auto state = std::uintmax_t(audioState);
    const std::uintmax_t filters = std::uintmax_t(melRows) * std::uintmax_t(fftBins) * 4;
    const std::uintmax_t weights =
        (std::uintmax_t(audioContext) + std::uintmax_t(textContext)) * state * 4 +
        std::uintmax_t(vocab) * state / 2;
    return fileSize >= whisperModelHeaderBytes + filters + weights;
}

bool checkWhisperModelFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return false;
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint8_t, whisperModelHeaderBytes> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    return checkWhisperModelHeader(head, size);
}

}  // namespace qivra::platform
