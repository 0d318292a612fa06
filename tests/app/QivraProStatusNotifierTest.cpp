#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

using testing::commandOutput;

// A StatusNotifierWatcher with a host, as a desktop panel of the
// StatusNotifierItem kind offers: it notes each item that registers.
class TestWatcher final : public QDBusVirtualObject {
public:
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
};

// The labels of a dbusmenu layout as dbus-send prints it, in order.
std::vector<std::string> labels(const std::string& layout) {
    static const std::regex label(R"re(string "label"\s+variant\s+string "([^"]*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(layout.begin(), layout.end(), label), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

// On a panel of the StatusNotifierItem kind, each icon registers as an
// item of its own, and the bolt's menu reaches the panel over dbusmenu.
TEST(QivraProStatusNotifier, EachIconRegistersAndTheBoltsMenuEndsWithQuit) {
    testing::QtTestApp<QCoreApplication> app;
    TestWatcher watcher;
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerVirtualObject("/StatusNotifierWatcher", &watcher));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));

    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), QIVRA_TEST_TEXTFIELD);
    DataStore store = testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false);
    QVMenu tools{store.nextMenu(), "Tools"};
    tools.inBar = true;
    tools.items = {
        {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(store.shortcuts[0].id)},
        {MenuItemType::separator, true, MenuItemParams::separator()}};
    store.menus.push_back(tools);
    const auto qivraPro = desktop.startQivraPro(QIVRA_PRO, store);
    ASSERT_TRUE(testing::eventually([&] { return watcher.items.size() == 2; }))
        << watcher.items.size() << " items";

    const std::string& bolt = watcher.items.front();
    const std::string layout = commandOutput(
        "dbus-send --session --print-reply --dest=" + bolt +
        " /MenuBar com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:label 2>&1");
    const auto titles = labels(layout);
    ASSERT_FALSE(titles.empty()) << layout;
    EXPECT_EQ(titles.back(), "Quit Qivra Pro") << layout;
    // The default main menu's entries.
    for (const char* entry :
         {"All Shortcuts…", "Open Manual...", "Preferences...", "Open Editor..."})
        EXPECT_NE(std::find(titles.begin(), titles.end(), entry), titles.end()) << layout;
    const std::string toolTip =
        commandOutput("dbus-send --session --print-reply --dest=" + watcher.items.back() +
                      " /StatusNotifierItem org.freedesktop.DBus.Properties.Get "
                      "string:org.kde.StatusNotifierItem string:ToolTip 2>&1");
    EXPECT_NE(toolTip.find("\"Tools\""), std::string::npos) << toolTip;
}

}  // namespace
}  // namespace qivra
