#include "platform/qt/QtSystemEvents.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>

#include "engine/SystemEventMonitor.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/qt/QtEventLoop.h"
#include "tests/support/LoopbackSite.h"
#include "tests/support/PrivateSystemBus.h"
#include "tests/support/QtLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

using Event = SystemEventMonitor::SystemEvent;

// Runs Qt's loop until `done` holds or `seconds` have passed.
template <class F>
bool eventually(F done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        qivra::testing::waitForEvents();
    }
    return true;
}

// logind and NetworkManager as far as the product uses them: logind hands
// out delay locks (the read end of a pipe tells when one is closed) and
// both announce their signals when the test says.
class FakeSystemServices final : public QDBusVirtualObject {
public:
    explicit FakeSystemServices(const std::string& address)
        : bus_(QDBusConnection::connectToBus(QString::fromStdString(address), "fake-services")) {
        bus_.registerVirtualObject("/org/freedesktop/login1", this, QDBusConnection::SubPath);
        bus_.registerService("org.freedesktop.login1");
        bus_.registerService("org.freedesktop.NetworkManager");
    }
    ~FakeSystemServices() override {
        for (const int fd : locks_)
            ::close(fd);
        QDBusConnection::disconnectFromBus("fake-services");
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "Inhibit") return false;
        inhibitRequests.push_back(message.arguments().at(0).toString().toStdString() + " " +
                                  message.arguments().at(3).toString().toStdString());
        int ends[2];
        if (::pipe(ends) != 0) return false;
        locks_.push_back(ends[0]);
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
        return true;
    }

    void announce(const QString& path, const QString& interface, const QString& member,
                  const QVariantList& arguments) {
        auto signal = QDBusMessage::createSignal(path, interface, member);
        signal.setArguments(arguments);
        bus_.send(signal);
    }
    void prepareForSleep(bool start) {
        announce("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                 {start});
    }
    // How many of the delay locks handed out are still held.
    int locksHeld() const {
        int held = 0;
        for (const int fd : locks_) {
            pollfd watch{fd, POLLIN, 0};
            if (::poll(&watch, 1, 0) == 0) ++held;
        }
        return held;
    }

    std::vector<std::string> inhibitRequests;

private:
    QDBusConnection bus_;
    std::vector<int> locks_;
};

class QtSystemEventsTest : public ::testing::Test {
protected:
    QtSystemEventsTest() {
        monitor.onEvent = [this](Event event) { events.push_back(event); };
    }

    testing::TempFolder folder;
    testing::PrivateSystemBus systemBus{folder.path()};
    int argc = 1;
    char name[16] = "test";
    char* argv[1] = {name};
    QCoreApplication application{argc, argv};
    FakeSystemServices services{systemBus.address()};
    platform::QtEventLoop loop;
    platform::InMemoryUserDefaults defaults;
    DebugLog debugLog{folder.path() / "logs", loop};
    platform::QtSystemEvents system;
    platform::CurlHttpClient http;
    SystemEventMonitor monitor{{&system, &http, loop, loop, defaults, debugLog}};
    std::vector<Event> events;
};

TEST_F(QtSystemEventsTest, SleepHoldsTheDelayLockUntilTheListenerIsDone) {
    ASSERT_TRUE(system.status().available) << system.status().message;
    monitor.start();
    ASSERT_TRUE(eventually([&] { return services.locksHeld() == 1; }));
    EXPECT_EQ(services.inhibitRequests, std::vector<std::string>{"sleep:shutdown delay"});

    services.prepareForSleep(true);
    ASSERT_TRUE(eventually([&] { return events.size() == 1; }));
    EXPECT_EQ(events, std::vector<Event>{Event::willSleep});
    EXPECT_EQ(services.locksHeld(), 1) << "held while the sleep launchers run";
    monitor.releaseSleepDelay();
    EXPECT_TRUE(eventually([&] { return services.locksHeld() == 0; }));

    services.prepareForSleep(false);
    ASSERT_TRUE(eventually([&] { return events.size() == 2; }));
    EXPECT_EQ(events.back(), Event::didWake);
    EXPECT_TRUE(eventually([&] { return services.locksHeld() == 1; })) << "taken again on wake";

    // Nobody says they are done: the lock goes after 3 s all the same.
    services.announce("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                      "PrepareForShutdown", {true});
    ASSERT_TRUE(eventually([&] { return events.size() == 3; }));
    EXPECT_EQ(events.back(), Event::willShutdown);
    EXPECT_EQ(services.locksHeld(), 1);
    EXPECT_TRUE(eventually([&] { return services.locksHeld() == 0; }, 5));
}

TEST_F(QtSystemEventsTest, NetworkManagerChangesAreProbed) {
    testing::LoopbackSite site([](httplib::Server& server) {
        server.Get("/", [](const auto&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
    });
    defaults.setValue(SystemEventMonitor::probeAddressKey, site.url("/"));
    monitor.start();
    // A signal sent before the monitor's match rules reach the bus is lost:
    // its delay lock is asked for after them on the same connection.
    ASSERT_TRUE(eventually([&] { return services.locksHeld() == 1; }));
    services.announce("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager",
                      "StateChanged", {70u});
    EXPECT_TRUE(eventually([&] { return events.size() == 1; }));
    site.stop();
    services.announce(
        "/org/freedesktop/NetworkManager", "org.freedesktop.DBus.Properties", "PropertiesChanged",
        {QString("org.freedesktop.NetworkManager"),
         QVariantMap{{"PrimaryConnection", QVariant::fromValue(QDBusObjectPath("/"))}},
         QStringList{}});
    EXPECT_TRUE(eventually([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<Event>{Event::networkGained, Event::networkLost}));
    monitor.stop();
}

TEST(QtSystemEventsMissing, WithoutTheServicesItIsUnavailable) {
    testing::TempFolder folder;
    testing::PrivateSystemBus systemBus{folder.path()};
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication application{argc, argv};
    platform::QtSystemEvents system;
    EXPECT_FALSE(system.status().available);
    EXPECT_NE(system.status().message.find("logind"), std::string::npos);
}

}  // namespace
}  // namespace qivra
