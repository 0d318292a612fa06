#include "platform/audio/AudioDecoding.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace qivra::platform {

namespace {

struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = file->position + offset;
    if (whence == SEEK_END) target = size + offset;
    if (target < 0 || target > size) return -1;
    file->position = target;
    return target;
}

sf_count_t read(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t available = std::clamp<sf_count_t>(size - file->position, 0, size);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    if (n > 0) std::memcpy(destination, file->bytes.data() + file->position, std::size_t(n));
    file->position += n;
    return n;
}

sf_count_t write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t tell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

constexpr int maxDecodedChannels = 8;
constexpr int maxSampleRate = 384000;
constexpr sf_count_t framesPerRead = 4096;

}  // namespace

std::variant<DecodedAudio, std::string> decodeAudio(std::span<const std::uint8_t> bytes) {
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) return std::string("The audio could not be read.");
    if (info.channels < 1 || info.channels > maxDecodedChannels || info.samplerate < 1 ||
        info.samplerate > maxSampleRate)
        return std::string("The audio could not be read.");
    // libsndfile scales float formats into the 16-bit range too.
    sf_command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    DecodedAudio audio;
    audio.format = {info.samplerate, info.channels};
    const sf_count_t maxFrames = sf_count_t(maxDecodedSeconds) * info.samplerate;
    sf_count_t frames = 0;
    while (frames < maxFrames) {
        const sf_count_t want = std::min(framesPerRead, maxFrames - frames);
        const std::size_t offset = audio.samples.size();
        audio.samples.resize(offset + std::size_t(want * info.channels));
        const sf_count_t got = sf_readf_short(file.get(), audio.samples.data() + offset, want);
        audio.samples.resize(offset + std::size_t(std::max<sf_count_t>(got, 0) * info.channels));
        if (got <= 0) break;
        frames += got;
    }
    if (audio.samples.empty()) return std::string("The audio could not be read.");
    return audio;
}

}  // namespace qivra::platform
