#include "editor/action-editors/BrowseRows.h"

#include <QStringList>

namespace qivra::editor {

namespace {

BrowseKind kindNamed(const QString& kind) {
    if (kind == QLatin1String("application")) return BrowseKind::application;
    if (kind == QLatin1String("folder")) return BrowseKind::folder;
    return BrowseKind::file;
}

// The chosen item as stored: absolute, no trailing slash.
std::string storedPath(const std::filesystem::path& chosen) {
    auto text = chosen.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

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
    request.kind = platform::FilePanelKind::OpenFile;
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

BrowsePanels::BrowsePanels(platform::FilePanels& panels, std::filesystem::path applicationsFolder,
                           QObject* parent)
    : QObject(parent), panels_(panels), applicationsFolder_(std::move(applicationsFolder)) {}

QString BrowsePanels::displayName(const QString& path, const QString& kind) const {
    return QString::fromStdString(browseDisplayName(path.toStdString(), kindNamed(kind)));
}

void BrowsePanels::chooseApplication(const QJSValue& chosen) {
    present(applicationPanelRequest(applicationsFolder_), BrowseKind::application, chosen);
}

void BrowsePanels::chooseFile(bool directories, const QStringList& filters,
                              const QString& startFolder, const QJSValue& chosen) {
    platform::FilePanelRequest request;
    request.kind =
        directories ? platform::FilePanelKind::ChooseFolder : platform::FilePanelKind::OpenFile;
    for (const auto& filter : filters)
        request.nameFilters.push_back(filter.toStdString());
    std::error_code error;
    if (!startFolder.isEmpty() && std::filesystem::exists(startFolder.toStdString(), error))
        request.startFolder = startFolder.toStdString();
    present(std::move(request), directories ? BrowseKind::folder : BrowseKind::file, chosen);
}

void BrowsePanels::chooseFolder(const QJSValue& chosen) {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::ChooseFolder;
    present(std::move(request), BrowseKind::folder, chosen);
}

void BrowsePanels::present(platform::FilePanelRequest request, BrowseKind kind, QJSValue chosen) {
    panels_.present(std::move(request),
                    [chosen, kind](std::optional<std::filesystem::path> path) mutable {
                        if (!path || !chosen.isCallable()) return;
                        const auto text = storedPath(*path);
                        chosen.call({QString::fromStdString(text),
                                     QString::fromStdString(browseDisplayName(text, kind))});
                    });
}

}  // namespace qivra::editor
