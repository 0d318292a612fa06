#include "editor/action-editors/BrowseRows.h"

namespace qivra::editor {

std::string storedPath(const std::filesystem::path& chosen) {
    auto text = chosen.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string browseDisplayName(const std::string& path, BrowseKind kind) {
    if (path.empty()) return {};
    auto name = std::filesystem::path(path);
    // "/a/b/" names b, as a file manager shows it.
    if (!name.has_filename()) name = name.parent_path();
    return kind == BrowseKind::folder ? name.filename().string() : name.stem().string();
}

platform::FilePanelRequest applicationPanelRequest(
    const std::filesystem::path& applicationsFolder) {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::ChooseApplication;
    request.title = "Choose an Application";
    request.nameFilters = {"Applications (*.desktop)"};
    request.startFolder = applicationsFolder;
    return request;
}

void chooseApplication(platform::FilePanels& panels,
                       const std::filesystem::path& applicationsFolder,
                       std::function<void(const std::string& path)> chosen) {
    panels.present(applicationPanelRequest(applicationsFolder),
                   [chosen = std::move(chosen)](std::optional<std::filesystem::path> path) {
                       if (path) chosen(storedPath(*path));
                   });
}

void chooseApplication(platform::FilePanels& panels,
                       const std::filesystem::path& applicationsFolder, DataBinding data) {
    chooseApplication(panels, applicationsFolder,
                      [data = std::move(data)](const std::string& path) {
                          writeEntry(data, "applicationPath", path);
                      });
}

}  // namespace qivra::editor
