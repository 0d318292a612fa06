#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"

namespace qivra::testing {

// A StatusNotifierWatcher with a host, as a desktop panel of the
// StatusNotifierItem kind offers: it notes each item that registers.
class StatusNotifierWatcher final : public QDBusVirtualObject {
public:
    // Serves on this process's session bus (a Qt application must exist).
    StatusNotifierWatcher() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        registered_ = bus.registerVirtualObject("/StatusNotifierWatcher", this) &&
                      bus.registerService("org.kde.StatusNotifierWatcher");
    }
    bool registered() const { return registered_; }

    std::vector<std::string> items;

    QString introspect(const QString&) const override {
        return "<interface name=\"org.kde.StatusNotifierWatcher\">"
               "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/>"
               "</method><method name=\"RegisterStatusNotifierHost\">"
               "<arg type=\"s\" direction=\"in\"/></method>"
               "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
               "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
               "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
               "</interface>";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == "RegisterStatusNotifierItem") {
            QString service = message.arguments().value(0).toString();
            // An item may name its object path instead of its service.
            if (service.startsWith('/')) service = message.service();
            items.push_back(service.toStdString());
            connection.send(message.createReply());
            return true;
        }
        if (member == "RegisterStatusNotifierHost") {
            connection.send(message.createReply());
            return true;
        }
        if (member == "Get" || member == "GetAll") {
            const QString property = message.arguments().value(1).toString();
            QVariant value;
            if (property == "IsStatusNotifierHostRegistered") value = true;
            if (property == "ProtocolVersion") value = 0;
            if (property == "RegisteredStatusNotifierItems") {
                QStringList names;
                for (const auto& item : items)
                    names << QString::fromStdString(item);
                value = names;
            }
            if (member == "GetAll") {
                connection.send(message.createReply(
                    QVariantMap{{"IsStatusNotifierHostRegistered", true}, {"ProtocolVersion", 0}}));
                return true;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        return false;
    }

private:
    bool registered_ = false;
};

// The dbusmenu layout of the item at bus name `item`, as dbus-send prints it.
inline std::string menuLayout(const std::string& item) {
    return commandOutput(
        "dbus-send --session --print-reply --dest=" + item +
        " /MenuBar com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:label 2>&1");
}

// The labels of a dbusmenu layout as dbus-send prints it, in order.
inline std::vector<std::string> menuLabels(const std::string& layout) {
    static const std::regex label(R"re(string "label"\s+variant\s+string "([^"]*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(layout.begin(), layout.end(), label), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

}  // namespace qivra::testing
