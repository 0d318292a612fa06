#include "editor/action-editors/BrowsePanels.h"

#include <QStringList>

namespace qivra::editor {

namespace {

BrowseKind kindNamed(const QString& kind) {
    if (kind == QLatin1String("application")) return BrowseKind::application;
    if (kind == QLatin1String("folder")) return BrowseKind::folder;
    return BrowseKind::file;
}

// An application by the name the desktop shows, when a workspace can tell.
std::string nameOf(const std::string& path, BrowseKind kind, const platform::Workspace* workspace) {
    if (kind == BrowseKind::application && workspace && !path.empty())
        if (auto name = workspace->displayName(path)) return *name;
    return browseDisplayName(path, kind);
}

}  // namespace

BrowsePanels::BrowsePanels(platform::FilePanels& panels, std::filesystem::path applicationsFolder,
                           const platform::Workspace* workspace, QObject* parent)
    : QObject(parent),
      panels_(panels),
      applicationsFolder_(std::move(applicationsFolder)),
      workspace_(workspace) {}

QString BrowsePanels::displayName(const QString& path, const QString& kind) const {
    return QString::fromStdString(nameOf(path.toStdString(), kindNamed(kind), workspace_));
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
    // The window (and this object) may have gone when the panel answers.
    panels_.present(std::move(request), [workspace = workspace_, chosen,
                                         kind](std::optional<std::filesystem::path> path) mutable {
        if (!path || !chosen.isCallable()) return;
        const auto text = storedPath(*path);
        chosen.call(
            {QString::fromStdString(text), QString::fromStdString(nameOf(text, kind, workspace))});
    });
}

}  // namespace qivra::editor
