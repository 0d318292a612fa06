#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/LegacyMigrationDetail.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/panels/FilePanels.h"

namespace qivra::editor {

// Files the user chose or dropped, read and previewed, waiting for "Import"
// or "Cancel". Nothing of them is in the store yet.
struct PendingImport {
    struct File {
        std::string name;                  // the file's last path component
        std::string bytes;                 // its content when it can be imported
        std::optional<std::string> error;  // why it cannot be imported
    };
    std::vector<File> files;  // in the order they were chosen
    // The sum over the files that can be imported.
    ImportPreview preview;
    // What they meet in the store: shortcuts already here, hotkeys in use.
    ImportOverlap overlap;
    // A dropped file reports the import's own summary; chosen files their totals.
    bool dropped = false;

    // "b.qvex: reason" for each file that cannot be imported, in order.
    std::vector<std::string> notImportable() const;
};

// The editor's data commands: import of bundles from the open panel or a
// drop (always through the preview), the import of the earlier product's
// data, the starter examples (export is the editor's own, through
// `exportBundle`). A command shows its outcome in the window that started
// it; the window's operations may run after that window has gone, and then
// do nothing. Main thread only.
class EditorDataCommands {
public:
    struct Window {
        // Where the open panel shows.
        platform::FilePanels& panels;
        // The "Import Result" alert.
        std::function<void(const std::string& message)> report;
        // An alert of its own ("No Legacy Data Found").
        std::function<void(platform::Alert alert)> alert;
        // pendingImport() now holds files to preview.
        std::function<void()> showPreview;
        // legacyMigrationDetail() now holds a migration to report.
        std::function<void()> showLegacyReport;
    };

    virtual ~EditorDataCommands() = default;
    virtual void importDataFiles(const Window& window) = 0;
    virtual void importLegacyData(const Window& window) = 0;
    virtual void loadStarterExamples(const Window& window) = 0;
    // `path`: the local file the user dropped on the window.
    virtual void handleDroppedFile(const std::string& path, const Window& window) = 0;
    // Imports the pending files, their shortcuts switched on only when
    // `turnOnShortcuts`, and saves once; reports the outcome.
    virtual void confirmPendingImport(const Window& window, bool turnOnShortcuts,
                                      DuplicateShortcuts duplicates) = 0;
    // Drops the pending files; nothing is reported.
    virtual void cancelPendingImport() = 0;
    virtual const std::optional<PendingImport>& pendingImport() const = 0;
    virtual const std::optional<LegacyMigrationDetail>& legacyMigrationDetail() const = 0;
};

}  // namespace qivra::editor
