#include "platform/qt/QtSystemCommands.h"

#include "platform/qt/DBusCall.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QMap>
#include <QVariantMap>

namespace qivra::platform {

namespace {

const QString udisks = QStringLiteral("org.freedesktop.UDisks2");
const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString blockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString filesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

// The interfaces of an object with their properties, and the objects of a
// service's object manager (a{oa{sa{sv}}}).
using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// The reply's error as a sentence, or nothing for a reply.
std::optional<std::string> failureOf(const QDBusMessage& reply, const std::string& what) {
    if (reply.type() != QDBusMessage::ErrorMessage) return std::nullopt;
    std::string message = what + ": " + reply.errorMessage().toStdString();
    if (reply.errorMessage().isEmpty())
        message = what + " (" + reply.errorName().toStdString() + ")";
    if (message.back() != '.') message += '.';
    return message;
}

QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    return callDBus(bus, service, path, interface, method, arguments,
                    QtSystemCommands::callTimeoutMilliseconds);
}

const char* verb(SystemCommand command) {
    switch (command) {
        case SystemCommand::restart:
            return "restart";
        case SystemCommand::shutDown:
            return "shut down";
        default:
            return "log out";
    }
}

}  // namespace

bool QtSystemCommands::hasOwner(const QDBusConnection& bus, const QString& name) const {
    if (!bus.isConnected() || bus.interface() == nullptr) return false;
    return bus.interface()->isServiceRegistered(name).value();
}

std::optional<std::string> QtSystemCommands::perform(SystemCommand command) {
    switch (command) {
        case SystemCommand::restart:
        case SystemCommand::shutDown:
        case SystemCommand::logOut:
            return askSessionManager(command);
        case SystemCommand::sleep:
            return suspend();
        case SystemCommand::screenSaver:
            return startScreenSaver();
        case SystemCommand::eject:
            return ejectDisks();
        case SystemCommand::dockAutoHide:
            break;
    }
    return noDock;
}

std::optional<std::string> QtSystemCommands::askSessionManager(SystemCommand command) {
    const std::string what = std::string("The session manager could not ") + verb(command);
    const QString gnome = QStringLiteral("org.gnome.SessionManager");
    if (hasOwner(session_, gnome)) {
        const QString path = QStringLiteral("/org/gnome/SessionManager");
        if (command == SystemCommand::restart)
            return failureOf(call(session_, gnome, path, gnome, QStringLiteral("Reboot")), what);
        if (command == SystemCommand::shutDown)
            return failureOf(call(session_, gnome, path, gnome, QStringLiteral("Shutdown")), what);
        // Mode 0: the session manager asks before logging out.
        return failureOf(
            call(session_, gnome, path, gnome, QStringLiteral("Logout"), {QVariant::fromValue(0U)}),
            what);
    }
    const QString plasma = QStringLiteral("org.kde.LogoutPrompt");
    if (hasOwner(session_, plasma)) {
        const QString method = command == SystemCommand::restart ? QStringLiteral("promptReboot")
                               : command == SystemCommand::shutDown
                                   ? QStringLiteral("promptShutDown")
                                   : QStringLiteral("promptLogout");
        return failureOf(call(session_, plasma, QStringLiteral("/LogoutPrompt"), plasma, method),
                         what);
    }
    return std::string("No session manager that Qivra Pro can ask to ") + verb(command) +
           " is running (GNOME or KDE Plasma).";
}

std::optional<std::string> QtSystemCommands::suspend() {
    const QString login1 = QStringLiteral("org.freedesktop.login1");
    if (!hasOwner(system_, login1))
        return "logind does not answer on the system bus, so the computer cannot be put to sleep.";
    return failureOf(
        call(system_, login1, QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Suspend"), {true}),
        "The computer could not be put to sleep");
}

std::optional<std::string> QtSystemCommands::startScreenSaver() {
    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    const QString service = hasOwner(session_, freedesktop) ? freedesktop
                            : hasOwner(session_, gnome)     ? gnome
                                                            : QString();
    if (service.isEmpty()) return "No screen saver answers on the session bus.";
    const QString path = service == gnome ? QStringLiteral("/org/gnome/ScreenSaver")
                                          : QStringLiteral("/org/freedesktop/ScreenSaver");
    return failureOf(call(session_, service, path, service, QStringLiteral("SetActive"), {true}),
                     "The screen saver did not start");
}

std::optional<std::string> QtSystemCommands::ejectDisks() {
    if (!hasOwner(system_, udisks))
        return "UDisks2 does not answer on the system bus, so no disk can be ejected.";
    const QDBusMessage reply = call(system_, udisks, QStringLiteral("/org/freedesktop/UDisks2"),
                                    QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                    QStringLiteral("GetManagedObjects"));
    if (auto failure = failureOf(reply, "UDisks2 did not list the disks")) return failure;
    ManagedObjects objects;
    if (reply.arguments().isEmpty()) return "UDisks2 did not list the disks.";
    reply.arguments().first().value<QDBusArgument>() >> objects;
    const QVariantMap noOptions;
    std::optional<std::string> failure;
    for (auto drive = objects.cbegin(); drive != objects.cend(); ++drive) {
        const auto properties = drive.value().find(driveInterface);
        if (properties == drive.value().end() || !properties->value("Ejectable").toBool()) continue;
        for (auto block = objects.cbegin(); block != objects.cend(); ++block) {
            const auto blockProperties = block.value().find(blockInterface);
            if (blockProperties == block.value().end() ||
                !block.value().contains(filesystemInterface) ||
                blockProperties->value("Drive").value<QDBusObjectPath>() != drive.key())
                continue;
            // A file system that is not mounted answers with an error: the eject decides.
            call(system_, udisks, block.key().path(), filesystemInterface,
                 QStringLiteral("Unmount"), {noOptions});
        }
        QString name = properties->value("Model").toString();
        if (name.isEmpty()) name = drive.key().path().section('/', -1);
        const auto ejected = failureOf(call(system_, udisks, drive.key().path(), driveInterface,
                                            QStringLiteral("Eject"), {noOptions}),
                                       "Could not eject " + name.toStdString());
        if (ejected && !failure) failure = ejected;
    }
    return failure;
}

}  // namespace qivra::platform
