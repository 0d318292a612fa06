#include "editor/speech/WhisperModel.h"

namespace qivra::editor {

namespace {

const char* describe(WhisperError::Kind kind) {
    switch (kind) {
        case WhisperError::Kind::modelNotFound:
            return "Whisper model not found in catalog";
        case WhisperError::Kind::modelNotDownloaded:
            return "Model not downloaded yet. Download it first.";
        case WhisperError::Kind::modelNotLoaded:
            return "Whisper model not loaded";
        case WhisperError::Kind::audioFormatError:
            return "Could not configure audio format";
        case WhisperError::Kind::notRecording:
            return "Not currently recording";
        case WhisperError::Kind::noAudio:
            return "No audio was recorded";
    }
    return "";
}

}  // namespace

WhisperError::WhisperError(Kind kind) : std::runtime_error(describe(kind)), kind_(kind) {}

const std::vector<WhisperModel>& WhisperModel::catalog() {
    // The digests whisper.cpp publishes with its models.
    static const std::vector<WhisperModel> models{
        {"tiny", "Tiny (fastest)", "75 MB", "ggml-tiny.bin",
         "bd577a113a864445d4c299885e0cb97d4ba92b5f"},
        {"base", "Base (balanced)", "142 MB", "ggml-base.bin",
         "465707469ff3a37a2b9b8d8f89f2f99de7299dac"},
        {"small", "Small (accurate)", "466 MB", "ggml-small.bin",
         "55356645c2b361a969dfd0ef2c5a50d530afd8d5"},
        {"medium", "Medium (accurate)", "1.5 GB", "ggml-medium.bin",
         "fd9727b6e1217c2f614f9b698455c4ffd82463b4"},
        {"large", "Large", "2.9 GB", "ggml-large-v3.bin",
         "ad82bf6a9043ceed055076d0fd39f5f186ff8062"},
        {"large-v3", "Large v3 (latest, best)", "3.1 GB", "ggml-large-v3.bin",
         "ad82bf6a9043ceed055076d0fd39f5f186ff8062"},
    };
    return models;
}

const WhisperModel* WhisperModel::withID(const std::string& id) {
    for (const auto& model : catalog())
        if (model.id == id) return &model;
    return nullptr;
}

std::string WhisperModel::url(const platform::UserDefaults& defaults) const {
    auto base = defaults.stringValue(baseURLKey).value_or(defaultBaseURL);
    if (base.empty()) base = defaultBaseURL;
    if (base.back() != '/') base += '/';
    return base + fileName;
}

}  // namespace qivra::editor
