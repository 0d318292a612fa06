#pragma once

#include <functional>
#include <string>

namespace qivra::editor {

// The editor's data commands: import of bundles, the import of the earlier
// product's data, the starter examples and a dropped file (export is the
// editor's own, through `exportBundle`). Each
// reports its outcome through `report`, which shows the window's "Import
// Result" alert. Main thread only.
class EditorDataCommands {
public:
    using Report = std::function<void(const std::string& message)>;

    virtual ~EditorDataCommands() = default;
    virtual void importDataFiles(const Report& report) = 0;
    virtual void importLegacyData(const Report& report) = 0;
    virtual void loadStarterExamples(const Report& report) = 0;
    // `path`: the local file the user dropped on the window.
    virtual void handleDroppedFile(const std::string& path, const Report& report) = 0;
};

// Stands in until the import and export flows are part of the editor: each
// command says that it is not available yet and changes nothing.
class UnavailableDataCommands final : public EditorDataCommands {
public:
    void importDataFiles(const Report& report) override { report("Import is not available yet."); }
    void importLegacyData(const Report& report) override {
        report("Importing earlier data is not available yet.");
    }
    void loadStarterExamples(const Report& report) override {
        report("Starter examples are not available yet.");
    }
    void handleDroppedFile(const std::string&, const Report& report) override {
        report("Import is not available yet.");
    }
};

}  // namespace qivra::editor
