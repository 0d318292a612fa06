#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/settings/UserDefaults.h"
#include "platform/speech/WhisperModelFiles.h"

namespace qivra::editor {

// One whisper model the product offers. `fileName` is what the repository
// calls it; the model folder keeps it as "ggml-" + id + ".bin".
struct WhisperModel {
    std::string id;
    std::string name;
    std::string sizeLabel;
    std::string fileName;
    // The SHA-1 digest of the file, lower-case hexadecimal: a download is
    // installed only when its bytes have it.
    std::string sha1;

    // The fixed catalogue, tiny to large-v3.
    static const std::vector<WhisperModel>& catalog();
    static const WhisperModel* withID(const std::string& id);

    // The user default holding the download location, and its default: the
    // public whisper.cpp model repository.
    static constexpr const char* baseURLKey = "whisperModelBaseURL";
    static constexpr const char* defaultBaseURL = platform::whisperModelRepositoryURL;
    // Where this model downloads from under the configured base.
    std::string url(const platform::UserDefaults& defaults) const;
};

// The failures of the local whisper route, each with its user-facing text.
class WhisperError : public std::runtime_error {
public:
    enum class Kind {
        modelNotFound,
        modelNotDownloaded,
        modelNotLoaded,
        audioFormatError,
        notRecording,
        noAudio
    };
    explicit WhisperError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace qivra::editor
