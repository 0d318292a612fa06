#pragma once

#include <memory>

#include "editor/shell/EditorDataCommands.h"
#include "engine/QVEngine.h"
#include "engine/sharing/LegacyPlistReader.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The outcome of chosen files that all imported: "Imported 3 shortcuts, 1
// command from 2 files"; "Nothing imported from 2 files" when neither total
// reached 1.
std::string importTotalsMessage(std::int64_t shortcuts, std::int64_t commands, std::size_t files);

// The editor's data commands over the engine's store. Files are read and
// previewed on workers of `queue` (a file over the bundle limit is refused
// unread); the store is changed and saved from the main thread, once per
// command, and a failed save is reported with its reason. The earlier
// product's data is read through `legacy` on a worker. Main thread only.
class EditorDataFlows final : public EditorDataCommands {
public:
    EditorDataFlows(std::shared_ptr<QVEngine> engine, const LegacyPlistReader& legacy,
                    platform::EventLoop& queue);

    void importDataFiles(const Window& window) override;
    void importLegacyData(const Window& window) override;
    void loadStarterExamples(const Window& window) override;
    void handleDroppedFile(const std::string& path, const Window& window) override;
    void confirmPendingImport(const Window& window, bool turnOnShortcuts,
                              DuplicateShortcuts duplicates) override;
    void cancelPendingImport() override;
    const std::optional<PendingImport>& pendingImport() const override { return pending_; }
    const std::optional<LegacyMigrationDetail>& legacyMigrationDetail() const override {
        return legacyDetail_;
    }

    // The texts of the outcomes.
    static constexpr const char* refusedExtension =
        "Only .qvex, .tnex, and .json files can be imported.";
    static constexpr const char* tooLarge = "The file is too large to import.";

private:
    // Reads and previews `paths` on a worker, then shows the preview, or
    // the reason when no file can be imported.
    void preview(std::vector<std::filesystem::path> paths, bool dropped, const Window& window);
    // Runs `task` on the main queue while this object exists.
    void onMain(std::function<void()> task);
    // Saves through the engine; `done` gets the reason of a failure.
    void saveThen(std::function<void(std::optional<std::string> failure)> done);

    std::shared_ptr<QVEngine> engine_;
    const LegacyPlistReader& legacy_;
    platform::EventLoop& queue_;
    std::optional<PendingImport> pending_;
    std::optional<LegacyMigrationDetail> legacyDetail_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
