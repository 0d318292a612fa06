#include "platform/qt/FreedesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace qivra::platform {

namespace {

constexpr const char* applicationName = "Qivra Pro";
// The desktop entry's icon, which the server finds in the icon theme.
constexpr const char* iconName = "qivra-pro";
// -1: the server's own time-out.
constexpr int serverTimeout = -1;

}  // namespace

void FreedesktopNotifier::notify(const DesktopNotice& notice) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (fallback_) fallback_(notice);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    // The body is plain text: the servers that read markup would read ours.
    QString body = QString::fromStdString(notice.body).toHtmlEscaped();
    call << QString(applicationName) << 0u << QString(iconName)
         << QString::fromStdString(notice.title) << body << QStringList()
         << QVariantMap{{"desktop-entry", QString(iconName)}} << serverTimeout;
    // The answer comes later on the main loop; nothing waits for it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [fallback = fallback_, notice](QDBusPendingCallWatcher* finished) {
                         if (QDBusPendingReply<unsigned>(*finished).isError() && fallback)
                             fallback(notice);
                         finished->deleteLater();
                     });
}

}  // namespace qivra::platform
