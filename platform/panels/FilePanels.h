#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qivra::platform {

// What the user is asked to choose. OpenFiles lets the user choose several
// files at once; ChooseApplication offers the installed applications by name
// and answers with the chosen one's file (its desktop entry).
enum class FilePanelKind { OpenFile, OpenFiles, SaveFile, ChooseFolder, ChooseApplication };

// One request for the platform's file panel.
struct FilePanelRequest {
    FilePanelKind kind = FilePanelKind::OpenFile;
    std::string title;
    // Name filters such as "Applications (*.desktop)"; empty: every file.
    std::vector<std::string> nameFilters;
    // Where the panel starts; nothing or a missing folder: its own default.
    std::optional<std::filesystem::path> startFolder;
    // The name a save panel proposes.
    std::string suggestedName;

    bool operator==(const FilePanelRequest&) const = default;
};

// The platform's open, save and folder panels. A panel never blocks its
// caller: `present` returns at once and `done` runs later on the main thread
// with the chosen absolute paths (at most one unless the request is
// OpenFiles), none when the user cancels. Main thread only.
class FilePanels {
public:
    using Completion = std::function<void(std::optional<std::filesystem::path>)>;
    using MultipleCompletion = std::function<void(std::vector<std::filesystem::path>)>;

    virtual ~FilePanels() = default;
    virtual void presentForPaths(FilePanelRequest request, MultipleCompletion done) = 0;
    // The first chosen path, or nothing.
    void present(FilePanelRequest request, Completion done) {
        presentForPaths(std::move(request),
                        [done = std::move(done)](std::vector<std::filesystem::path> paths) {
                            if (!done) return;
                            if (paths.empty()) return done(std::nullopt);
                            done(std::move(paths.front()));
                        });
    }
};

}  // namespace qivra::platform
