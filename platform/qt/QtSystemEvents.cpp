#include "platform/qt/QtSystemEvents.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace qivra::platform {

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString networkManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString networkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// The signals listened to: service, path, interface, member.
struct Subscription {
    const QString& service;
    const QString& path;
    const QString& interface;
    const char* member;
};
const Subscription subscriptions[] = {
    {login1, login1Path, login1Manager, "PrepareForSleep"},
    {login1, login1Path, login1Manager, "PrepareForShutdown"},
    {networkManager, networkManagerPath, networkManager, "StateChanged"},
    {networkManager, networkManagerPath, properties, "PropertiesChanged"},
};

}  // namespace

QtSystemEvents::QtSystemEvents() : bus_(QDBusConnection::systemBus()) {
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(releaseAfterMilliseconds);
    connect(&releaseTimer_, &QTimer::timeout, this, [this] { releaseDelay(); });
}

QtSystemEvents::~QtSystemEvents() {
    stop();
}

SeamStatus QtSystemEvents::status() const {
    if (!bus_.isConnected())
        return {false, false,
                "The system bus is not running, so sleep, wake, shut-down and "
                "network launchers never fire."};
    auto* names = bus_.interface();
    if (!names || (!names->isServiceRegistered(login1).value() &&
                   !names->isServiceRegistered(networkManager).value()))
        return {false, false,
                "Neither logind nor NetworkManager answers on the system bus, so "
                "sleep, wake, shut-down and network launchers never fire."};
    return {true, true, {}};
}

void QtSystemEvents::start(std::function<void(SystemNotice)> handler) {
    handler_ = std::move(handler);
    if (connected_ || !bus_.isConnected()) return;
    for (const auto& signal : subscriptions)
        bus_.connect(signal.service, signal.path, signal.interface, signal.member, this,
                     SLOT(receiveSignal(QDBusMessage)));
    connected_ = true;
    takeInhibitor();
}

void QtSystemEvents::stop() {
    handler_ = nullptr;
    if (connected_) {
        for (const auto& signal : subscriptions)
            bus_.disconnect(signal.service, signal.path, signal.interface, signal.member, this,
                            SLOT(receiveSignal(QDBusMessage)));
        connected_ = false;
    }
    releaseTimer_.stop();
    inhibitor_ = QDBusUnixFileDescriptor();
}

void QtSystemEvents::releaseDelay() {
    releaseTimer_.stop();
    inhibitor_ = QDBusUnixFileDescriptor();
}

void QtSystemEvents::takeInhibitor() {
    if (inhibitor_.isValid()) return;
    auto call = QDBusMessage::createMethodCall(login1, login1Path, login1Manager,
                                               QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:shutdown") << QStringLiteral("Qivra Pro")
         << QStringLiteral("Running the shortcuts of sleep and shut-down launchers")
         << QStringLiteral("delay");
    // Asked without waiting: logind may be slow, and the main thread never waits.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                if (reply.isValid() && connected_) inhibitor_ = reply.value();
            });
}

void QtSystemEvents::deliver(SystemNotice notice) {
    if (handler_) handler_(notice);
}

void QtSystemEvents::receiveSignal(const QDBusMessage& message) {
    const QString member = message.member();
    const auto arguments = message.arguments();
    if (member == QLatin1String("PrepareForSleep") && !arguments.isEmpty()) {
        if (arguments.first().toBool()) {
            releaseTimer_.start();
            deliver(SystemNotice::willSleep);
        } else {
            takeInhibitor();
            deliver(SystemNotice::didWake);
        }
    } else if (member == QLatin1String("PrepareForShutdown") && !arguments.isEmpty()) {
        if (arguments.first().toBool()) {
            releaseTimer_.start();
            deliver(SystemNotice::willPowerOff);
        } else {
            takeInhibitor();  // the shut-down was called off
        }
    } else if (member == QLatin1String("StateChanged")) {
        deliver(SystemNotice::networkChanged);
    } else if (member == QLatin1String("PropertiesChanged") && arguments.size() >= 2 &&
               arguments.at(0).toString() == networkManager) {
        const auto changed = qdbus_cast<QVariantMap>(arguments.at(1));
        if (changed.contains(QStringLiteral("PrimaryConnection")))
            deliver(SystemNotice::networkChanged);
    }
}

}  // namespace qivra::platform
