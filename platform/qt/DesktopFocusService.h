#pragma once

#include <QDBusConnection>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Environment.h"
#include "platform/focus/FocusService.h"

namespace qivra::platform {

// Do Not Disturb on the desktop named by XDG_CURRENT_DESKTOP:
// - GNOME: the notification banners setting (banners off is on);
// - KDE Plasma: an inhibition of org.freedesktop.Notifications held on
//   this process's session connection (Inhibit/UnInhibit), its
//   "Inhibited" property telling the state.
// Other desktops, and other modes than Do Not Disturb, fail with the
// reason. Any thread; call it from a worker.
class DesktopFocusService final : public FocusService {
public:
    static constexpr int callTimeoutMilliseconds = 5000;
    static constexpr const char* noSwitch =
        "This desktop has no Do Not Disturb switch that Qivra Pro can use.";

    explicit DesktopFocusService(const Environment& environment = processEnvironment(),
                                 QDBusConnection session = QDBusConnection::sessionBus());

    SeamStatus status() const override;
    FocusState state() override;
    std::optional<std::string> turnOn(const std::string& mode) override;
    std::optional<std::string> turnOff() override;

private:
    enum class Desktop { gnome, plasma, none };
    std::optional<bool> plasmaInhibited() const;

    Desktop desktop_ = Desktop::none;
    QDBusConnection bus_;
    std::mutex mutex_;
    // Our inhibition on Plasma, while we hold one.
    std::optional<unsigned> cookie_;
};

}  // namespace qivra::platform
