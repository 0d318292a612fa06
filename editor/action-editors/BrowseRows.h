#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/action-editors/ParameterBindings.h"
#include "platform/panels/FilePanels.h"

namespace qivra::editor {

// What the browse rows show for a stored path: the last component, without
// its extension for applications and files, whole for folders; empty for an
// empty path. The path is not checked on disk.
enum class BrowseKind { application, file, folder };
std::string browseDisplayName(const std::string& path, BrowseKind kind);

// The panel behind "Browse Apps" and the forms' application chooser: starts
// in the user's applications folder and picks one desktop entry, the
// product's identity of an application.
platform::FilePanelRequest applicationPanelRequest(const std::filesystem::path& applicationsFolder);

// The application chooser: `chosen` gets the chosen entry's absolute path;
// cancelling calls nothing.
void chooseApplication(platform::FilePanels& panels,
                       const std::filesystem::path& applicationsFolder,
                       std::function<void(const std::string& path)> chosen);
// The application chooser of the URL, UI-element and menu forms: the chosen
// entry's absolute path goes under "applicationPath"; cancelling writes
// nothing.
void chooseApplication(platform::FilePanels& panels,
                       const std::filesystem::path& applicationsFolder, DataBinding data);

// The browse rows' buttons for QML. Each chooser calls `chosen(path,
// displayName)` with the absolute path when the user confirms, and nothing
// when the user cancels. Main thread only.
class BrowsePanels final : public QObject {
    Q_OBJECT

public:
    BrowsePanels(platform::FilePanels& panels, std::filesystem::path applicationsFolder,
                 QObject* parent = nullptr);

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
};

}  // namespace qivra::editor
