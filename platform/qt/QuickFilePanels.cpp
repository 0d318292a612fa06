#include "platform/qt/QuickFilePanels.h"

namespace qivra::platform {

namespace {

QString kindName(FilePanelKind kind) {
    switch (kind) {
        case FilePanelKind::SaveFile:
            return QStringLiteral("save");
        case FilePanelKind::ChooseFolder:
            return QStringLiteral("folder");
        default:
            return QStringLiteral("open");
    }
}

}  // namespace

void QuickFilePanels::present(FilePanelRequest request, Completion done) {
    const int id = ++lastRequest_;
    open_.emplace(id, std::move(done));
    QStringList filters;
    for (const auto& filter : request.nameFilters)
        filters.append(QString::fromStdString(filter));
    std::error_code error;
    QUrl folder;
    if (request.startFolder && std::filesystem::is_directory(*request.startFolder, error))
        folder = QUrl::fromLocalFile(QString::fromStdString(request.startFolder->string()));
    Q_EMIT requested(id, kindName(request.kind), QString::fromStdString(request.title), filters,
                     folder, QString::fromStdString(request.suggestedName));
}

void QuickFilePanels::answer(int request, const QUrl& chosen) {
    const QString path = chosen.isLocalFile() ? chosen.toLocalFile() : chosen.toString();
    if (path.isEmpty()) return finish(request, std::nullopt);
    finish(request, std::filesystem::path(path.toStdString()));
}

void QuickFilePanels::cancel(int request) {
    finish(request, std::nullopt);
}

void QuickFilePanels::finish(int request, std::optional<std::filesystem::path> chosen) {
    const auto found = open_.find(request);
    if (found == open_.end()) return;
    auto done = std::move(found->second);
    open_.erase(found);
    if (done) done(std::move(chosen));
}

}  // namespace qivra::platform
