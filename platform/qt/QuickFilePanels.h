#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <map>
#include <vector>

#include "platform/panels/FilePanels.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra::platform {

// File panels shown inside a QML window: each request goes out as
// `requested`, which the window's FilePanelHost turns into a QtQuick.Dialogs
// FileDialog or FolderDialog, or its list of `applications`, and comes back
// through `answer` or `cancel`. Main thread only.
class QuickFilePanels final : public QObject, public FilePanels {
    Q_OBJECT

public:
    // `applications` lists what an application request offers; without it
    // that request is a file panel on its start folder.
    explicit QuickFilePanels(const ApplicationCatalog* applications = nullptr,
                             QObject* parent = nullptr)
        : QObject(parent), applications_(applications) {}

    void presentForPaths(FilePanelRequest request, MultipleCompletion done) override;

    // The installed applications by name, ignoring case: [{name, icon, path}].
    Q_INVOKABLE QVariantList applications() const;

    // Each of `chosen` is a local file URL or a path.
    Q_INVOKABLE void answer(int request, const QList<QUrl>& chosen);
    Q_INVOKABLE void cancel(int request);

    // The hosts over these panels, in the order they were made: the last
    // one takes each request, so a dialog window with a host of its own
    // shows the panels it asks for while it is open. A host claims as it
    // is made and releases as it goes.
    Q_INVOKABLE void claim(QObject* host);
    Q_INVOKABLE void release(QObject* host);
    Q_INVOKABLE bool takes(QObject* host) const;

Q_SIGNALS:
    // kind: "open", "openFiles", "save", "folder" or "application"; folder: a
    // file URL or empty.
    void requested(int request, const QString& kind, const QString& title,
                   const QStringList& nameFilters, const QUrl& folder,
                   const QString& suggestedName);

private:
    void finish(int request, std::vector<std::filesystem::path> chosen);

    const ApplicationCatalog* applications_;
    std::vector<QPointer<QObject>> hosts_;
    int lastRequest_ = 0;
    std::map<int, MultipleCompletion> open_;
};

}  // namespace qivra::platform
