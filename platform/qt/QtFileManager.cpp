#include "platform/qt/QtFileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

namespace qivra::platform {

namespace {

bool openFolder(const std::filesystem::path& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

// Calls `method` of FileManager1 with the file URI of `item`; a refusal (no
// file manager on the bus) opens `fallbackFolder` instead.
void askFileManager(const char* method, const std::filesystem::path& item,
                    const std::filesystem::path& fallbackFolder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(fallbackFolder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", method);
    call << QStringList{QUrl::fromLocalFile(QString::fromStdString(item.string()))
                            .toString(QUrl::FullyEncoded)}
         << QString();
    // The answer comes later on the main loop.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [fallbackFolder](QDBusPendingCallWatcher* finished) {
                         if (QDBusPendingReply<>(*finished).isError()) openFolder(fallbackFolder);
                         finished->deleteLater();
                     });
}

// Runs `work` on the application's thread: at once there, else queued.
bool onApplicationThread(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return false;
    if (QThread::currentThread() == application->thread()) {
        work();
        return true;
    }
    return QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

}  // namespace

bool QtFileManager::revealItem(const std::filesystem::path& item) {
    return onApplicationThread([item] { askFileManager("ShowItems", item, item.parent_path()); });
}

bool QtFileManager::showFolder(const std::filesystem::path& folder) {
    return onApplicationThread([folder] { askFileManager("ShowFolders", folder, folder); });
}

}  // namespace qivra::platform
