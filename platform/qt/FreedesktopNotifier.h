#pragma once

#include <functional>

#include "platform/notifications/DesktopNotifier.h"

namespace qivra::platform {

// Notices through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). When no server takes
// a notice (none runs, or the bus is gone), `fallback` is given it, on the
// main thread: the tray's own message, where there is a tray.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    using Fallback = std::function<void(const DesktopNotice&)>;

    explicit FreedesktopNotifier(Fallback fallback) : fallback_(std::move(fallback)) {}
    void notify(const DesktopNotice& notice) override;

private:
    Fallback fallback_;
};

}  // namespace qivra::platform
