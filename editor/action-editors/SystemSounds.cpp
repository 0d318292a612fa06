#include "editor/action-editors/SystemSounds.h"

#include <set>

namespace qivra::editor {

std::vector<std::string> SoundEditor::availableSounds(
    const std::vector<std::filesystem::path>& folders) {
    std::set<std::string> names;  // ordered by code point, duplicates once
    for (const auto& folder : folders) {
        std::error_code error;
        std::filesystem::directory_iterator entries(folder, error);
        if (error) continue;
        // A dot file without another dot keeps its whole name as its stem.
        for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
            names.insert(entries->path().stem().string());
    }
    return {names.begin(), names.end()};
}

}  // namespace qivra::editor
