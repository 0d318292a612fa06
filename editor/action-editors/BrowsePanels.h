#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <filesystem>

#include "editor/action-editors/BrowseRows.h"
#include "platform/panels/FilePanels.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The browse rows' buttons for QML. Each chooser calls `chosen(path,
// displayName)` with the absolute path when the user confirms, and nothing
// when the user cancels; an application is named as `workspace` (when
// given) names it. Main thread only.
class BrowsePanels final : public QObject {
    Q_OBJECT

public:
    BrowsePanels(platform::FilePanels& panels, std::filesystem::path applicationsFolder,
                 const platform::Workspace* workspace = nullptr, QObject* parent = nullptr);

    Q_INVOKABLE QString displayName(const QString& path, const QString& kind) const;
    Q_INVOKABLE void chooseApplication(const QJSValue& chosen);
    // `filters`: name filters; `startFolder`: used when it exists.
    Q_INVOKABLE void chooseFile(bool directories, const QStringList& filters,
                                const QString& startFolder, const QJSValue& chosen);
    Q_INVOKABLE void chooseFolder(const QJSValue& chosen);

private:
    void present(platform::FilePanelRequest request, BrowseKind kind, QJSValue chosen);

    platform::FilePanels& panels_;
    std::filesystem::path applicationsFolder_;
    const platform::Workspace* workspace_;
};

}  // namespace qivra::editor
