#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speech/WhisperBackend.h"

namespace qivra::platform {

// Where the whisper models the user downloaded live, shared by the product's
// downloads and every program that transcribes with them. Pure or reading
// the folder only; any thread.

// The public whisper.cpp model repository, the default download location.
inline constexpr const char* whisperModelRepositoryURL =
    "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/";

// "WhisperModels" in the speech data folder (AppPaths::speechSupportFolder()).
std::filesystem::path whisperModelsDirectory(const std::filesystem::path& speechSupportFolder);

// The file a model with `id` ("base") is kept in: "ggml-" + id + ".bin".
std::filesystem::path whisperModelFile(const std::filesystem::path& modelsDirectory,
                                       std::string_view id);

// The model of the folder that was downloaded last and whose header is a
// whisper model's; none when the folder holds no such file. Downloads still
// under way (hidden temporary files) are not models.
std::optional<std::filesystem::path> newestWhisperModel(
    const std::filesystem::path& modelsDirectory);

// The segments' texts joined with one space and trimmed of blanks (not line
// breaks) at both ends.
std::string joinWhisperSegments(const std::vector<WhisperSegment>& segments);

}  // namespace qivra::platform
