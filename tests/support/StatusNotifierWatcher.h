#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <regex>
#include <string>
#include <utility>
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

// The labels of a dbusmenu layout as dbus-send prints it, in order.
inline std::vector<std::string> menuLabels(const std::string& layout) {
    static const std::regex label(R"re(string "label"\s+variant\s+string "([^"]*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(layout.begin(), layout.end(), label), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

// The dbusmenu layout of the item at bus name `item` from its entry `id`
// down (0: the whole menu), as dbus-send prints it: labels and which
// entries are submenus.
inline std::string menuLayout(const std::string& item, int id = 0) {
    return commandOutput("dbus-send --session --print-reply --dest=" + item +
                         " /MenuBar com.canonical.dbusmenu.GetLayout int32:" + std::to_string(id) +
                         " int32:-1 array:string:label,children-display 2>&1");
}

// Tells the item that a host is about to show its entry `id`, as a host
// does before it opens a submenu; dbus-send's answer.
inline std::string menuAboutToShow(const std::string& item, int id) {
    return commandOutput(
        "dbus-send --session --print-reply --dest=" + item +
        " /MenuBar com.canonical.dbusmenu.AboutToShow int32:" + std::to_string(id) + " 2>&1");
}

// The id of the entry labelled `label` in a layout as menuLayout prints it,
// with whether it is a submenu; -1 when there is none.
inline std::pair<int, bool> menuEntry(const std::string& layout, const std::string& label) {
    // Each entry prints as its id, its properties, then its children.
    static const std::regex entry(R"re(int32 (\d+)\s+array \[)re");
    std::vector<std::smatch> starts;
    for (std::sregex_iterator it(layout.begin(), layout.end(), entry), end; it != end; ++it)
        starts.push_back(*it);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto from = static_cast<std::size_t>(starts[i].position(0));
        const auto to = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1].position(0))
                                              : layout.size();
        const std::string own = layout.substr(from, to - from);
        const auto labels = menuLabels(own);
        if (labels.empty() || labels.front() != label) continue;
        return {std::stoi(starts[i][1]), own.find("string \"submenu\"") != std::string::npos};
    }
    return {-1, false};
}

}  // namespace qivra::testing
