#include "platform/qt/QtFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace qivra::platform {

namespace {

bool openFolder(const std::filesystem::path& item) {
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(item.parent_path().string())));
}

}  // namespace

bool QtFileManager::revealItem(const std::filesystem::path& item) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return openFolder(item);
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(QString::fromStdString(item.string())).toString()}
         << QString();
    // The answer comes later on the main loop; a refusal opens the folder.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [item](QDBusPendingCallWatcher* finished) {
                         if (QDBusPendingReply<>(*finished).isError()) openFolder(item);
                         finished->deleteLater();
                     });
    return true;
}

}  // namespace qivra::platform
