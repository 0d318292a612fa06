#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace qivra::platform {

// What every loading failure of a whisper model says to the user.
inline constexpr const char* whisperModelLoadFailure = "Could not load the Whisper model file.";

// The fixed part at the start of a ggml whisper model file: the magic, the
// eleven hyperparameters and the mel filter dimensions.
inline constexpr std::size_t whisperModelHeaderBytes = 4 + 11 * 4 + 2 * 4;

// Whether `head` (the file's first bytes) and `fileSize` describe a ggml
// whisper model: the magic, hyperparameters within the ranges of the
// published models, and a file long enough for its mel filters. Anything
// else (an error page, a cut download) is refused before whisper.cpp, whose
// loader trusts these numbers, reads a byte of it. Pure; any thread.
bool checkWhisperModelHeader(std::span<const std::uint8_t> head, std::uintmax_t fileSize);

// The same for a file on disk; false when it cannot be read.
bool checkWhisperModelFile(const std::filesystem::path& file);

}  // namespace qivra::platform
