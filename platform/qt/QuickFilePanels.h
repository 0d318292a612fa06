#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <map>

#include "platform/panels/FilePanels.h"

namespace qivra::platform {

// File panels shown inside a QML window: each request goes out as
// `requested`, which the window's FilePanelHost turns into a QtQuick.Dialogs
// FileDialog or FolderDialog, and comes back through `answer` or `cancel`.
// Main thread only.
class QuickFilePanels final : public QObject, public FilePanels {
    Q_OBJECT

public:
    explicit QuickFilePanels(QObject* parent = nullptr) : QObject(parent) {}

    void presentForPaths(FilePanelRequest request, MultipleCompletion done) override;

    // Each of `chosen` is a local file URL or a path.
    Q_INVOKABLE void answer(int request, const QList<QUrl>& chosen);
    Q_INVOKABLE void cancel(int request);

Q_SIGNALS:
    // kind: "open", "openFiles", "save" or "folder"; folder: a file URL or empty.
    void requested(int request, const QString& kind, const QString& title,
                   const QStringList& nameFilters, const QUrl& folder,
                   const QString& suggestedName);

private:
    void finish(int request, std::vector<std::filesystem::path> chosen);

    int lastRequest_ = 0;
    std::map<int, MultipleCompletion> open_;
};

}  // namespace qivra::platform
