#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/system/SystemEvents.h"

namespace qivra::platform {

// Power and network notices from the system bus, over QtDBus:
// - logind (org.freedesktop.login1): PrepareForSleep(true) is sleep,
//   PrepareForSleep(false) wake, PrepareForShutdown(true) power-off. While
//   started it holds a "sleep:shutdown" delay inhibitor, which it closes when
//   the listener is done or after 3 s, and takes again on wake (or when a
//   shut-down is called off). logind announces no log-out, so none is reported.
// - NetworkManager: StateChanged and a change of PrimaryConnection are
//   network changes.
// Unavailable when the system bus or both services are missing. Create and
// use it on the main thread once the QCoreApplication exists.
class QtSystemEvents final : public QObject, public SystemEvents {
    Q_OBJECT

public:
    static constexpr int releaseAfterMilliseconds = 3000;

    QtSystemEvents();
    ~QtSystemEvents() override;

    SeamStatus status() const override;
    void start(std::function<void(SystemNotice)> handler) override;
    void stop() override;
    void releaseDelay() override;

private Q_SLOTS:
    void receiveSignal(const QDBusMessage& message);

private:
    void takeInhibitor();
    void deliver(SystemNotice notice);

    QDBusConnection bus_;
    std::function<void(SystemNotice)> handler_;
    bool connected_ = false;
    // The delay lock logind handed us; closing it lets the system go on.
    QDBusUnixFileDescriptor inhibitor_;
    QTimer releaseTimer_;
};

}  // namespace qivra::platform
