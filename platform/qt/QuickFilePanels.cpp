#include "platform/qt/QuickFilePanels.h"

#include <QVariantMap>
#include <algorithm>

namespace qivra::platform {

namespace {

QString kindName(FilePanelKind kind, bool listsApplications) {
    switch (kind) {
        case FilePanelKind::ChooseApplication:
            return listsApplications ? QStringLiteral("application") : QStringLiteral("open");
        case FilePanelKind::SaveFile:
            return QStringLiteral("save");
        case FilePanelKind::ChooseFolder:
            return QStringLiteral("folder");
        case FilePanelKind::OpenFiles:
            return QStringLiteral("openFiles");
        default:
            return QStringLiteral("open");
    }
}

}  // namespace

void QuickFilePanels::presentForPaths(FilePanelRequest request, MultipleCompletion done) {
    const int id = ++lastRequest_;
    open_.emplace(id, std::move(done));
    QStringList filters;
    for (const auto& filter : request.nameFilters)
        filters.append(QString::fromStdString(filter));
    std::error_code error;
    QUrl folder;
    if (request.startFolder && std::filesystem::is_directory(*request.startFolder, error))
        folder = QUrl::fromLocalFile(QString::fromStdString(request.startFolder->string()));
    Q_EMIT requested(id, kindName(request.kind, applications_ != nullptr),
                     QString::fromStdString(request.title), filters, folder,
                     QString::fromStdString(request.suggestedName));
}

QVariantList QuickFilePanels::applications() const {
    if (!applications_) return {};
    auto installed = applications_->installedApplications();
    std::stable_sort(installed.begin(), installed.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a.name).compare(QString::fromStdString(b.name),
                                                      Qt::CaseInsensitive) < 0;
    });
    QVariantList rows;
    for (const auto& application : installed)
        rows.append(QVariantMap{{"name", QString::fromStdString(application.name)},
                                {"icon", QString::fromStdString(application.icon)},
                                {"path", QString::fromStdString(application.file.string())}});
    return rows;
}

void QuickFilePanels::answer(int request, const QList<QUrl>& chosen) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : chosen) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (!path.isEmpty()) paths.emplace_back(path.toStdString());
    }
    finish(request, std::move(paths));
}

void QuickFilePanels::cancel(int request) {
    finish(request, {});
}

void QuickFilePanels::claim(QObject* host) {
    if (host && std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end())
        hosts_.emplace_back(host);
}

void QuickFilePanels::release(QObject* host) {
    std::erase_if(hosts_, [host](const QPointer<QObject>& held) { return !held || held == host; });
}

bool QuickFilePanels::takes(QObject* host) const {
    const auto last = std::find_if(hosts_.rbegin(), hosts_.rend(),
                                   [](const QPointer<QObject>& held) { return !held.isNull(); });
    return last == hosts_.rend() || *last == host;
}

void QuickFilePanels::finish(int request, std::vector<std::filesystem::path> chosen) {
    const auto found = open_.find(request);
    if (found == open_.end()) return;
    auto done = std::move(found->second);
    open_.erase(found);
    if (done) done(std::move(chosen));
}

}  // namespace qivra::platform
