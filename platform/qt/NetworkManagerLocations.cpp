#include "platform/qt/NetworkManagerLocations.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMap>
#include <QVariantMap>

#include "platform/qt/DBusCall.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::platform {

namespace {

const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString settingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString settingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString connectionInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString activeInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");

QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    return callDBus(bus, service, path, interface, method, arguments,
                    NetworkManagerLocations::callTimeoutMilliseconds);
}

// A property's value, or an invalid variant.
QVariant property(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& name) {
    const QDBusMessage reply = call(bus, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QList<QDBusObjectPath> objectPaths(const QVariant& value) {
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> paths;
    return paths;
}

}  // namespace

std::vector<NetworkManagerLocations::Profile> NetworkManagerLocations::profiles() {
    const QDBusMessage listed =
        call(bus_, settingsPath, settingsInterface, QStringLiteral("ListConnections"));
    if (listed.type() != QDBusMessage::ReplyMessage || listed.arguments().isEmpty()) return {};
    QList<QDBusObjectPath> paths;
    listed.arguments().first().value<QDBusArgument>() >> paths;
    std::vector<Profile> found;
    for (const QDBusObjectPath& path : paths) {
        const QDBusMessage settings =
            call(bus_, path.path(), connectionInterface, QStringLiteral("GetSettings"));
        if (settings.type() != QDBusMessage::ReplyMessage || settings.arguments().isEmpty())
            continue;
        QMap<QString, QVariantMap> groups;
        settings.arguments().first().value<QDBusArgument>() >> groups;
        const QString id = groups.value(QStringLiteral("connection")).value("id").toString();
        if (!id.isEmpty()) found.push_back({path, id.toStdString()});
    }
    return found;
}

std::vector<std::string> NetworkManagerLocations::names() {
    std::vector<std::string> names;
    for (Profile& profile : profiles())
        names.push_back(std::move(profile.id));
    return names;
}

std::optional<std::string> NetworkManagerLocations::current() {
    QDBusObjectPath active =
        property(bus_, managerPath, service, QStringLiteral("PrimaryConnection"))
            .value<QDBusObjectPath>();
    if (active.path().isEmpty() || active.path() == QLatin1String("/")) {
        const auto all =
            objectPaths(property(bus_, managerPath, service, QStringLiteral("ActiveConnections")));
        if (all.isEmpty()) return std::nullopt;
        active = all.first();
    }
    const QString id =
        property(bus_, active.path(), activeInterface, QStringLiteral("Id")).toString();
    if (id.isEmpty()) return std::nullopt;
    return id.toStdString();
}

std::optional<std::string> NetworkManagerLocations::activate(const std::string& name) {
    const auto all = profiles();
    const Profile* chosen = nullptr;
    for (const Profile& profile : all)
        if (profile.id == name) chosen = &profile;
    for (const Profile& profile : all)
        if (chosen == nullptr && equalsIgnoringCase(profile.id, name)) chosen = &profile;
    if (chosen == nullptr) return "NetworkManager has no connection named “" + name + "”.";
    const QDBusObjectPath none(QStringLiteral("/"));
    const QDBusMessage reply = call(
        bus_, managerPath, service, QStringLiteral("ActivateConnection"),
        {QVariant::fromValue(chosen->path), QVariant::fromValue(none), QVariant::fromValue(none)});
    if (reply.type() == QDBusMessage::ErrorMessage) return reply.errorMessage().toStdString();
    return std::nullopt;
}

}  // namespace qivra::platform
