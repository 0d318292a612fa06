#pragma once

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
// A chosen item as stored: absolute, no trailing slash.
std::string storedPath(const std::filesystem::path& chosen);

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

}  // namespace qivra::editor
