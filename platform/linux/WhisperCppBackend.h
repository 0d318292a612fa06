#pragma once

#include "platform/speech/WhisperBackend.h"

namespace qivra::platform {

// whisper.cpp (built from source into the program, CPU only). A file is
// loaded only after its header passed `checkWhisperModelHeader`, so a saved
// error page or a damaged download is refused before whisper.cpp reads it.
// Transcription uses greedy sampling with the language detected from the
// audio, on up to four threads.
class WhisperCppBackend final : public WhisperBackend {
public:
    WhisperCppBackend();
    std::variant<std::unique_ptr<WhisperModelInstance>, std::string> load(
        const std::filesystem::path& modelFile) override;
};

}  // namespace qivra::platform
