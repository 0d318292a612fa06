#pragma once

#include <filesystem>
#include <optional>

#include "platform/audio/AudioDecoding.h"

namespace qivra::platform {

// The most a sound file may hold to be played.
inline constexpr std::size_t maxSoundFileBytes = 64 * 1024 * 1024;

// The sound file at `path` decoded, or nothing when it is missing, larger
// than maxSoundFileBytes or no sound libsndfile reads. Any thread.
std::optional<DecodedAudio> decodedSoundFile(const std::filesystem::path& path);

}  // namespace qivra::platform
