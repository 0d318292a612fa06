#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <string>
#include <vector>

namespace qivra::testing {

// The desktop's file manager as far as other programs see it: the
// org.freedesktop.FileManager1 service on the session bus, which records
// each call as its member and its first URI, and answers it. Served by the
// Qt loop of the thread that made it.
class FakeFileManager final : public QDBusVirtualObject {
public:
    FakeFileManager() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fm")) {
        bus_.registerVirtualObject("/org/freedesktop/FileManager1", this);
        bus_.registerService("org.freedesktop.FileManager1");
    }
    ~FakeFileManager() override {
        bus_.unregisterService("org.freedesktop.FileManager1");
        QDBusConnection::disconnectFromBus("fm");
    }
    bool registered() const { return bus_.isConnected(); }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QStringList uris = message.arguments().value(0).toStringList();
        calls.push_back(message.member().toStdString() + " " +
                        (uris.isEmpty() ? std::string() : uris.front().toStdString()));
        connection.send(message.createReply());
        return true;
    }

    std::vector<std::string> calls;

private:
    QDBusConnection bus_;
};

}  // namespace qivra::testing
