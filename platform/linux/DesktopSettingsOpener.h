#pragma once

#include "platform/Environment.h"
#include "platform/settings/SettingsOpener.h"

#include <string>
#include <vector>

namespace qivra::platform {

// The settings pages of the desktop named by XDG_CURRENT_DESKTOP (GNOME,
// KDE Plasma), opened through its settings program (gnome-control-center
// PANEL, systemsettings MODULE), and http(s) addresses through xdg-open. A
// desktop without a page for an anchor or pane, or without its settings
// program, is told as such.
class DesktopSettingsOpener final : public SettingsOpener {
public:
    explicit DesktopSettingsOpener(const Environment& environment = processEnvironment())
        : environment_(environment) {}
    std::optional<std::string> settingsProgram() const override;
    std::vector<SettingsPage> pages() const override;
    std::optional<std::string> openPane(const std::string& anchor) override;
    std::optional<std::string> openSettingsURL(const std::string& url) override;
    bool canShow(const std::string& url) const override;

    // The command that shows `anchor` on `desktop` (an XDG_CURRENT_DESKTOP
    // value), empty when that desktop has no such page.
    static std::vector<std::string> commandFor(const std::string& desktop,
                                               const std::string& anchor);
    // The command that shows the pane of a settings address's identifier
    // (the part after the scheme, "?…" ignored; empty: the settings program
    // itself) on `desktop`, empty when that desktop has no panel for it.
    static std::vector<std::string> paneCommandFor(const std::string& desktop,
                                                   const std::string& identifier);

private:
    std::optional<std::string> start(const std::vector<std::string>& command) const;
    std::string desktop() const;

    Environment environment_;
};

}  // namespace qivra::platform
