#include "platform/speech/WhisperModelFiles.h"

#include <algorithm>

#include "platform/speech/WhisperModelHeader.h"
#include "platform/text/Trim.h"

namespace qivra::platform {

namespace fs = std::filesystem;

fs::path whisperModelsDirectory(const fs::path& speechSupportFolder) {
    return speechSupportFolder / "WhisperModels";
}

fs::path whisperModelFile(const fs::path& modelsDirectory, std::string_view id) {
    return modelsDirectory / ("ggml-" + std::string(id) + ".bin");
}

std::optional<fs::path> newestWhisperModel(const fs::path& modelsDirectory) {
    struct Candidate {
        fs::file_time_type written;
        fs::path file;
    };
    std::vector<Candidate> candidates;
    std::error_code error;
    for (fs::directory_iterator it(modelsDirectory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("ggml-") || !name.ends_with(".bin")) continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const auto written = it->last_write_time(ignored);
        if (!ignored) candidates.push_back({written, it->path()});
    }
    // Newest first; equal times in name order, so the choice never wavers.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.written != b.written ? a.written > b.written : a.file < b.file;
    });
    for (const auto& candidate : candidates)
        if (checkWhisperModelFile(candidate.file)) return candidate.file;
    return std::nullopt;
}

std::string joinWhisperSegments(const std::vector<WhisperSegment>& segments) {
    std::string joined;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += segments[i].text;
    }
    return trimmedBlanks(joined);
}

}  // namespace qivra::platform
