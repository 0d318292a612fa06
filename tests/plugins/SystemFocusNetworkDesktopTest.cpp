// The system, Focus and network commands on their Linux backends, against
// fake services: the session manager, the screen saver and logind and
// NetworkManager on a second private bus standing in for the system bus.
// Nothing really restarts, sleeps or switches networks.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <chrono>
#include <fstream>
#include <future>
#include <map>

#include "platform/linux/GioVolumeMounter.h"
#include "platform/linux/GnomeNotificationBanners.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/qt/DesktopFocusService.h"
#include "platform/qt/NetworkManagerLocations.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtSystemCommands.h"
#include "platform/qt/QtTrash.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimNetwork.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "plugins/files-system/focus/FocusModePlugin.h"
#include "plugins/files-system/network/NetworkPlugin.h"
#include "plugins/files-system/system/SystemPlugin.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/PrivateSystemBus.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using testing::described;
using Settings = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Settings>;

const QString drives = "/org/freedesktop/UDisks2/drives/";
const QString blocks = "/org/freedesktop/UDisks2/block_devices/";

// Two drives, each with one file system: a USB stick that can be ejected
// and an internal disk that cannot.
ManagedObjects disks() {
    const auto drive = [](bool ejectable, const QString& model) {
        return Settings{{"org.freedesktop.UDisks2.Drive",
                         QVariantMap{{"Ejectable", ejectable}, {"Model", model}}}};
    };
    const auto partition = [](const QString& drive) {
        return Settings{
            {"org.freedesktop.UDisks2.Block",
             QVariantMap{{"Drive", QVariant::fromValue(QDBusObjectPath(drives + drive))}}},
            {"org.freedesktop.UDisks2.Filesystem", QVariantMap{}}};
    };
    return {{QDBusObjectPath(drives + "stick"), drive(true, "USB Stick")},
            {QDBusObjectPath(blocks + "sdb1"), partition("stick")},
            {QDBusObjectPath(drives + "internal"), drive(false, "SSD")},
            {QDBusObjectPath(blocks + "sda1"), partition("internal")}};
}

// Every call that reaches the fakes, as "Member arguments…", and the
// NetworkManager profiles they answer with ("Home", "Office"; Home active).
class FakeServices final : public QDBusVirtualObject {
public:
    FakeServices(const QString& address, const QString& name, const QStringList& services,
                 const QStringList& paths)
        : name_(name), bus_(QDBusConnection::connectToBus(address, name)) {
        for (const QString& path : paths)
            bus_.registerVirtualObject(path, this, QDBusConnection::SubPath);
        for (const QString& service : services)
            bus_.registerService(service);
    }
    ~FakeServices() override { QDBusConnection::disconnectFromBus(name_); }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QString call = message.member();
        for (const QVariant& argument : message.arguments()) {
            if (argument.userType() == qMetaTypeId<QDBusObjectPath>())
                call += " " + argument.value<QDBusObjectPath>().path();
            else if (argument.canConvert<QString>())
                call += " " + argument.toString();
        }
        calls.push_back(call.toStdString());
        targets.push_back((message.member() + " " + message.path()).toStdString());
        connection.send(message.createReply(answer(message)));
        return true;
    }

    std::vector<std::string> calls;
    // Each call as "Member /object/path".
    std::vector<std::string> targets;
    // Plasma's notifications: whether they are held back.
    bool inhibited = false;

private:
    QVariantList answer(const QDBusMessage& message) {
        const QString member = message.member();
        if (member == "ListConnections")
            return {QVariant::fromValue(QList<QDBusObjectPath>{
                QDBusObjectPath("/org/freedesktop/NetworkManager/Settings/1"),
                QDBusObjectPath("/org/freedesktop/NetworkManager/Settings/2")})};
        if (member == "GetSettings") {
            const QString id = message.path().endsWith("1") ? "Home" : "Office";
            return {QVariant::fromValue(Settings{{"connection", QVariantMap{{"id", id}}}})};
        }
        if (member == "ActivateConnection") {
            active_ = message.arguments().at(0).value<QDBusObjectPath>().path().endsWith("1")
                          ? "Home"
                          : "Office";
            return {QVariant::fromValue(
                QDBusObjectPath("/org/freedesktop/NetworkManager/ActiveConnection/1"))};
        }
        if (member == "Get" && message.arguments().value(1).toString() == "PrimaryConnection")
            return {QVariant::fromValue(QDBusVariant(QVariant::fromValue(
                QDBusObjectPath("/org/freedesktop/NetworkManager/ActiveConnection/1"))))};
        if (member == "Get" && message.arguments().value(1).toString() == "Id")
            return {QVariant::fromValue(QDBusVariant(active_))};
        if (member == "SetActive") return {true};
        if (member == "GetManagedObjects") return {QVariant::fromValue(disks())};
        if (member == "Inhibit") {
            inhibited = true;
            return {7u};
        }
        if (member == "UnInhibit") inhibited = false;
        if (member == "Get" && message.arguments().value(1).toString() == "Inhibited")
            return {QVariant::fromValue(QDBusVariant(inhibited))};
        return {};
    }

    QString name_;
    QDBusConnection bus_;
    QString active_ = "Home";
};

// The Focus command on the desktop `desktops` (an XDG_CURRENT_DESKTOP
// value): the desktop's switch, no Control Center, the Linux script host.
struct FocusOnDesktop {
    FocusOnDesktop(const std::string& desktops, const QDBusConnection& session,
                   const std::filesystem::path& home)
        : focus(testing::fakeEnvironment({{"XDG_CURRENT_DESKTOP", desktops}}), session),
          plugin(focus, ControlCenterFocus(loop, accessibility, workspace, pointer, keys, nullptr),
                 scripts, loop, home) {}

    platform::DesktopFocusService focus;
    platform::QtEventLoop loop;
    platform::SimAccessibility accessibility;
    platform::SimWorkspace workspace;
    platform::SimPointerSynth pointer{loop};
    platform::SimKeySynth keys{loop};
    platform::LinuxScriptHost scripts;
    FocusModePlugin plugin;
};

class SystemFocusNetworkDesktopTest : public ::testing::Test {
protected:
    SystemFocusNetworkDesktopTest() {
        qDBusRegisterMetaType<Settings>();
        qDBusRegisterMetaType<ManagedObjects>();
    }

    // Runs `command` on a worker while this thread serves the fakes.
    template <class F>
    std::string onWorker(F command) {
        auto result = std::async(std::launch::async, command);
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return described(result.get());
    }

    testing::TempFolder folder;
    testing::PrivateSystemBus systemBus{folder.path()};
    int argc = 1;
    char name[16] = "test";
    char* argv[1] = {name};
    QCoreApplication application{argc, argv};
    QString sessionAddress = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    FakeServices session{sessionAddress,
                         "fake-session",
                         {"org.gnome.SessionManager", "org.freedesktop.ScreenSaver",
                          "org.freedesktop.Notifications"},
                         {"/org/gnome/SessionManager", "/org/freedesktop/ScreenSaver",
                          "/org/freedesktop/Notifications"}};
    FakeServices system{
        QString::fromStdString(systemBus.address()),
        "fake-system",
        {"org.freedesktop.login1", "org.freedesktop.NetworkManager", "org.freedesktop.UDisks2"},
        {"/org/freedesktop/login1", "/org/freedesktop/NetworkManager", "/org/freedesktop/UDisks2"}};
    QDBusConnection sessionClient = QDBusConnection::connectToBus(sessionAddress, "client-session");
    QDBusConnection systemClient =
        QDBusConnection::connectToBus(QString::fromStdString(systemBus.address()), "client-system");
};

TEST_F(SystemFocusNetworkDesktopTest, SystemCommandsAskTheSessionManagerAndLogind) {
    platform::QtSystemCommands commands(sessionClient, systemClient);
    const auto dataHome = folder.path() / "data";
    std::filesystem::create_directories(dataHome / "Trash/files/old folder");
    std::filesystem::create_directories(dataHome / "Trash/info");
    std::ofstream(dataHome / "Trash/files/old folder/a.txt") << "a";
    std::ofstream(dataHome / "Trash/info/old folder.trashinfo") << "[Trash Info]\n";
    std::ofstream(folder.path() / "mounts") << "";
    platform::QtTrash trash(dataHome, folder.path() / "mounts");
    SystemPlugin plugin(commands, trash);

    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "restart"}}, {});
              }),
              "Asked the session manager to restart. Confirm the dialog if one appears.");
    EXPECT_EQ(session.calls, std::vector<std::string>{"Reboot"});
    EXPECT_EQ(
        onWorker([&] {
            return plugin.execute({{"subAction", "sleep"}, {"sleepWakeType", 1}}, {});
        }),
        "Putting the computer to sleep. Scheduled wake is not supported on this system, so no wake "
        "time was set.");
    EXPECT_EQ(system.calls, std::vector<std::string>{"Suspend true"});
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "screenSaver"}}, {});
              }),
              "Started the screen saver.");
    EXPECT_EQ(session.calls.back(), "SetActive true");
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "emptyTrash"}}, {});
              }),
              "Emptied the Trash.");
    EXPECT_TRUE(std::filesystem::is_empty(dataHome / "Trash/files"));
    EXPECT_TRUE(std::filesystem::is_empty(dataHome / "Trash/info"));
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "Trash"}}, {});
              }),
              "failure: Unknown system action. Choose one from the menu.");
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "dock"}}, {});
              }),
              std::string("failure: ") + platform::QtSystemCommands::noDock);
    EXPECT_EQ(session.calls.size() + system.calls.size(), 3u) << "no other call was made";
}

TEST_F(SystemFocusNetworkDesktopTest, EjectingUnmountsAndEjectsOnlyEjectableDrives) {
    platform::QtSystemCommands commands(sessionClient, systemClient);
    platform::QtTrash trash(folder.path() / "data", folder.path() / "mounts");
    SystemPlugin plugin(commands, trash);
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "eject"}}, {});
              }),
              "Asked the system to eject removable disks.");
    EXPECT_EQ(system.targets,
              (std::vector<std::string>{"GetManagedObjects /org/freedesktop/UDisks2",
                                        "Unmount " + blocks.toStdString() + "sdb1",
                                        "Eject " + drives.toStdString() + "stick"}));
}

TEST_F(SystemFocusNetworkDesktopTest, NetworkProfilesAreLocations) {
    platform::NetworkManagerLocations locations(systemClient);
    platform::GioVolumeMounter mounter;
    platform::SimulatedSecretStore keyring;
    platform::QtEventLoop loop;
    NetworkPlugin plugin(locations, mounter, keyring, loop, nullptr);
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"locationName", "Office"}}, {});
              }),
              "Switched to network location “Office”.");
    EXPECT_EQ(system.calls.back(),
              "ActivateConnection /org/freedesktop/NetworkManager/Settings/2 / /");
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"locationName", "office"}}, {});
              }),
              "Network location “office” is already active.");
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"locationName", "Attic"}}, {});
              }),
              "failure: No network location named “Attic”. Check the name in the network "
              "settings.");
}

TEST_F(SystemFocusNetworkDesktopTest, FocusOnGnomeSwitchesTheNotificationBanners) {
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    ASSERT_TRUE(platform::gnome::hasBannerSetting())
        << "gsettings-desktop-schemas provides org.gnome.desktop.notifications";
    FocusOnDesktop gnome("ubuntu:GNOME", sessionClient, folder.path());
    auto& plugin = gnome.plugin;
    EXPECT_EQ(onWorker([&] { return plugin.execute({}, {}); }), "Do Not Disturb is now on.");
    EXPECT_EQ(platform::gnome::showBanners(), false);
    std::ifstream keyfile(folder.path() / "config/glib-2.0/settings/keyfile");
    const std::string written((std::istreambuf_iterator<char>(keyfile)), {});
    EXPECT_NE(written.find("show-banners=false"), std::string::npos) << written;
    EXPECT_EQ(onWorker([&] { return plugin.execute({}, {}); }), "Focus is now off.");
    EXPECT_EQ(platform::gnome::showBanners(), true);
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "set"}, {"name", "Work"}}, {});
              }),
              std::string("failure: ") + platform::DesktopFocusService::onlyDoNotDisturb);

    FocusOnDesktop xfce("XFCE", sessionClient, folder.path());
    auto& elsewhere = xfce.plugin;
    EXPECT_EQ(onWorker([&] {
                  return elsewhere.execute({{"subAction", "on"}}, {});
              }),
              std::string("failure: ") + platform::DesktopFocusService::noSwitch);
}

TEST_F(SystemFocusNetworkDesktopTest, FocusOnPlasmaHoldsANotificationInhibition) {
    FocusOnDesktop plasma("KDE", sessionClient, folder.path());
    auto& plugin = plasma.plugin;
    EXPECT_EQ(onWorker([&] { return plugin.execute({}, {}); }), "Do Not Disturb is now on.");
    EXPECT_TRUE(session.inhibited);
    EXPECT_NE(std::find(session.calls.begin(), session.calls.end(),
                        "Inhibit qivra-pro Do Not Disturb from a Qivra Pro shortcut"),
              session.calls.end());
    EXPECT_EQ(onWorker([&] { return plugin.execute({}, {}); }), "Focus is now off.");
    EXPECT_FALSE(session.inhibited);
    EXPECT_NE(std::find(session.calls.begin(), session.calls.end(), "UnInhibit 7"),
              session.calls.end());
    // Held back by another program: only it can let go.
    session.inhibited = true;
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute({{"subAction", "disable"}}, {});
              }),
              "failure: Do Not Disturb was turned on by another program; only it or the "
              "notification settings can turn it off.");
}

// The mount operation answers the volume's password request itself: the
// password never leaves this process.
TEST_F(SystemFocusNetworkDesktopTest, TheMountOperationAnswersWithTheCommandsPassword) {
    platform::GioVolumeMounter::Answers answers{"bob", "s3cret"};
    GMountOperation* operation = platform::GioVolumeMounter::makeOperation(answers);
    std::vector<GMountOperationResult> replies;
    g_signal_connect(operation, "reply",
                     G_CALLBACK(+[](GMountOperation*, GMountOperationResult result, gpointer data) {
                         static_cast<std::vector<GMountOperationResult>*>(data)->push_back(result);
                     }),
                     &replies);
    const auto flags =
        static_cast<GAskPasswordFlags>(G_ASK_PASSWORD_NEED_PASSWORD | G_ASK_PASSWORD_NEED_USERNAME);
    g_signal_emit_by_name(operation, "ask-password", "Password for nas", "guest", "WORKGROUP",
                          flags);
    EXPECT_STREQ(g_mount_operation_get_username(operation), "bob");
    EXPECT_STREQ(g_mount_operation_get_password(operation), "s3cret");
    EXPECT_STREQ(g_mount_operation_get_domain(operation), "WORKGROUP");
    EXPECT_EQ(g_mount_operation_get_password_save(operation), G_PASSWORD_SAVE_NEVER);
    // Asked again, the answer was refused: the mount ends instead of looping.
    g_signal_emit_by_name(operation, "ask-password", "Password for nas", "guest", "WORKGROUP",
                          flags);
    EXPECT_EQ(replies, (std::vector<GMountOperationResult>{G_MOUNT_OPERATION_HANDLED,
                                                           G_MOUNT_OPERATION_ABORTED}));
    g_object_unref(operation);

    // Without gvfs an smb address cannot be mounted here; the failure says so.
    platform::GioVolumeMounter mounter;
    platform::SimNetworkLocations none;
    platform::SimulatedSecretStore keyring;
    platform::QtEventLoop loop;
    NetworkPlugin plugin(none, mounter, keyring, loop, nullptr);
    EXPECT_EQ(onWorker([&] {
                  return plugin.execute(
                      {{"subAction", "mount"}, {"server", "nas"}, {"password", "pw"}}, {});
              }),
              "failure: Could not mount volume: Operation not supported (95)");
}

}  // namespace
}  // namespace qivra::plugins
