#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

namespace qivra::platform {

// One method call, waiting for its reply (or error) at most `timeoutMilliseconds`.
// Any thread: QtDBus serves its connections on a thread of its own.
inline QDBusMessage callDBus(const QDBusConnection& bus, const QString& service,
                             const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments, int timeoutMilliseconds) {
    auto message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, timeoutMilliseconds);
}

}  // namespace qivra::platform
