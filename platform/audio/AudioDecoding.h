#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace qivra::platform {

// Sound decoded to interleaved 16-bit PCM in the file's own rate and channels.
struct DecodedAudio {
    AudioFormat format;
    std::vector<std::int16_t> samples;
};

// The most audio one decoding yields; the rest of a longer (or lying) file
// is left unread, so no header can make decoding fill memory.
inline constexpr int maxDecodedSeconds = 600;

// Decodes a sound file held in memory (WAV, MP3, Ogg Vorbis/Opus, FLAC: what
// libsndfile reads). Else the user-facing reason. Pure; any thread.
std::variant<DecodedAudio, std::string> decodeAudio(std::span<const std::uint8_t> bytes);

}  // namespace qivra::platform
