#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/speech/WhisperBackend.h"

namespace qivra::platform {

// A whisper backend that answers from a script: every load succeeds (and
// remembers the file) unless a failure is queued; every transcription returns
// the scripted segments, or the queued failure, and remembers its samples.
class SimWhisperBackend final : public WhisperBackend {
public:
    std::variant<std::unique_ptr<WhisperModelInstance>, std::string> load(
        const std::filesystem::path& modelFile) override;

    void setSegments(std::vector<WhisperSegment> segments);
    void failNextLoad(std::string reason);
    void failNextTranscription(std::string reason);

    std::vector<std::filesystem::path> loadedFiles() const;
    // The samples of every transcription so far, in order.
    std::vector<std::vector<float>> transcribed() const;

private:
    class Instance;
    mutable std::mutex mutex_;
    std::vector<WhisperSegment> segments_;
    std::optional<std::string> loadFailure_;
    std::optional<std::string> transcriptionFailure_;
    std::vector<std::filesystem::path> loaded_;
    std::vector<std::vector<float>> transcribed_;
};

}  // namespace qivra::platform
