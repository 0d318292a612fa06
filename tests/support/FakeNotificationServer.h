#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qivra::testing {

// The desktop's notification server as programs see it:
// org.freedesktop.Notifications on the session bus, which keeps the summary
// and body of each Notify call of the shape real servers take, and answers
// it with an id. Served by the Qt loop of the thread that made it.
class FakeNotificationServer final : public QDBusVirtualObject {
public:
    FakeNotificationServer()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notifications")) {
        bus_.registerVirtualObject("/org/freedesktop/Notifications", this);
        registered_ = bus_.registerService("org.freedesktop.Notifications");
    }
    ~FakeNotificationServer() override {
        bus_.unregisterService("org.freedesktop.Notifications");
        QDBusConnection::disconnectFromBus("notifications");
    }
    bool registered() const { return registered_; }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "Notify") {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "no such method"));
            return true;
        }
        // As a real server, which refuses a call of any other shape.
        if (message.signature() != "susssasa{sv}i") {
            connection.send(
                message.createErrorReply(QDBusError::InvalidSignature, message.signature()));
            return true;
        }
        const auto arguments = message.arguments();
        {
            std::lock_guard lock(mutex_);
            notices_.emplace_back(arguments.value(3).toString().toStdString(),
                                  arguments.value(4).toString().toStdString());
        }
        connection.send(message.createReply(QVariantList{static_cast<uint>(notices().size())}));
        return true;
    }

    // Summary and body of each notice, in order.
    std::vector<std::pair<std::string, std::string>> notices() const {
        std::lock_guard lock(mutex_);
        return notices_;
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> notices_;
};

}  // namespace qivra::testing
