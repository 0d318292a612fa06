#pragma once

#include "platform/Environment.h"
#include "platform/settings/SettingsOpener.h"

#include <string>
#include <vector>

namespace qivra::platform {

// The settings pages of the desktop named by XDG_CURRENT_DESKTOP (GNOME,
// KDE Plasma), opened through its settings program. A desktop without a
// page for an anchor, or without its settings program, is told as such.
class DesktopSettingsOpener final : public SettingsOpener {
public:
    explicit DesktopSettingsOpener(const Environment& environment = processEnvironment())
        : environment_(environment) {}
    std::optional<std::string> openPane(const std::string& anchor) override;

    // The command that shows `anchor` on `desktop` (an XDG_CURRENT_DESKTOP
    // value), empty when that desktop has no such page.
    static std::vector<std::string> commandFor(const std::string& desktop,
                                               const std::string& anchor);

private:
    Environment environment_;
};

}  // namespace qivra::platform
