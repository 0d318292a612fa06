#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace qivra::platform {

// One stretch of recognised speech; times in milliseconds from the start.
struct WhisperSegment {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    std::string text;

    bool operator==(const WhisperSegment&) const = default;
};

// A loaded whisper model. One transcription at a time, on any one worker;
// each transcription starts from a fresh decoder state.
class WhisperModelInstance {
public:
    virtual ~WhisperModelInstance() = default;
    // `samples` 16 kHz mono. The segments in order, else what went wrong.
    virtual std::variant<std::vector<WhisperSegment>, std::string> transcribe(
        std::span<const float> samples) = 0;
};

// Loads whisper models. Loading reads the whole file: call it from a worker.
class WhisperBackend {
public:
    virtual ~WhisperBackend() = default;
    virtual std::variant<std::unique_ptr<WhisperModelInstance>, std::string> load(
        const std::filesystem::path& modelFile) = 0;
};

}  // namespace qivra::platform
