#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>
#include <string>

#include "platform/system/SystemCommands.h"

namespace qivra::platform {

// The system commands over QtDBus:
// - restart, shut down, log out: the session manager, which asks the user
//   (GNOME's org.gnome.SessionManager Reboot, Shutdown, Logout(0); else
//   Plasma's org.kde.LogoutPrompt);
// - sleep: logind's Suspend(true) on the system bus (interactive: logind
//   may ask for authorization);
// - screen saver: org.freedesktop.ScreenSaver SetActive(true), else
//   GNOME's org.gnome.ScreenSaver;
// - eject: UDisks2 unmounts every file system of each ejectable drive and
//   ejects the drive;
// - the dock: Linux desktops have none to switch, so it fails with that.
// Each call waits at most `callTimeoutMilliseconds`. Any thread (QtDBus
// serves its connections on a thread of its own); call it from a worker.
class QtSystemCommands final : public SystemCommands {
public:
    static constexpr int callTimeoutMilliseconds = 10000;

    QtSystemCommands(QDBusConnection session = QDBusConnection::sessionBus(),
                     QDBusConnection system = QDBusConnection::systemBus())
        : session_(std::move(session)), system_(std::move(system)) {}

    std::optional<std::string> perform(SystemCommand command) override;

private:
    std::optional<std::string> askSessionManager(SystemCommand command);
    std::optional<std::string> suspend();
    std::optional<std::string> startScreenSaver();
    std::optional<std::string> ejectDisks();
    bool hasOwner(const QDBusConnection& bus, const QString& name) const;

    QDBusConnection session_;
    QDBusConnection system_;
};

}  // namespace qivra::platform
