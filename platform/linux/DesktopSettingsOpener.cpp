#include "platform/linux/DesktopSettingsOpener.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "platform/linux/XdgOpen.h"

namespace qivra::platform {

namespace {

using Commands = std::map<std::string, std::vector<std::string>, std::less<>>;

const std::vector<std::pair<std::string, Commands>>& pages() {
    static const std::vector<std::pair<std::string, Commands>> table{
        {"GNOME",
         {{"Privacy_Microphone", {"gnome-control-center", "sound"}},
          {"Privacy_Accessibility", {"gnome-control-center", "universal-access"}}}},
        {"KDE",
         {{"Privacy_Microphone", {"systemsettings", "kcm_pulseaudio"}},
          {"Privacy_Accessibility", {"systemsettings", "kcm_access"}}}},
    };
    return table;
}

// A settings pane's identifier, its GNOME panel and its Plasma module (empty
// where that desktop has none).
struct PanePanel {
    std::string_view identifier;
    std::string_view gnome;
    std::string_view kde;
};

constexpr std::array<PanePanel, 25> panePanels{{
    {"com.apple.wifi-settings-extension", "wifi", "kcm_networkmanagement"},
    {"com.apple.BluetoothSettings", "bluetooth", "kcm_bluetooth"},
    {"com.apple.Network-Settings.extension", "network", "kcm_networkmanagement"},
    {"com.apple.Battery-Settings.extension", "power", "kcm_powerdevilprofilesconfig"},
    {"com.apple.systempreferences.GeneralSettings", "info-overview", "kcm_about-distro"},
    {"com.apple.LoginItems-Settings.extension", "applications", "kcm_autostart"},
    {"com.apple.Accessibility-Settings.extension", "universal-access", "kcm_access"},
    {"com.apple.Appearance-Settings.extension", "background", "kcm_lookandfeel"},
    {"com.apple.Desktop-Settings.extension", "multitasking", "kcm_kwin_virtualdesktops"},
    {"com.apple.Displays-Settings.extension", "display", "kcm_kscreen"},
    {"com.apple.Wallpaper-Settings.extension", "background", ""},
    {"com.apple.Notifications-Settings.extension", "notifications", "kcm_notifications"},
    {"com.apple.Sound-Settings.extension", "sound", "kcm_pulseaudio"},
    {"com.apple.Focus-Settings.extension", "notifications", "kcm_notifications"},
    {"com.apple.Lock-Screen-Settings.extension", "privacy", "kcm_screenlocker"},
    {"com.apple.settings.PrivacySecurity.extension", "privacy", ""},
    {"com.apple.Users-Groups-Settings.extension", "user-accounts", "kcm_users"},
    {"com.apple.Internet-Accounts-Settings.extension", "online-accounts", "kcm_kaccounts"},
    {"com.apple.Keyboard-Settings.extension", "keyboard", "kcm_keyboard"},
    {"com.apple.Mouse-Settings.extension", "mouse", "kcm_mouse"},
    {"com.apple.Trackpad-Settings.extension", "mouse", "kcm_touchpad"},
    {"com.apple.preference.printfax", "printers", "kcm_printer_manager"},
    {"com.apple.Spotlight-Settings.extension", "search", "kcm_plasmasearch"},
    {"com.apple.Siri-Settings.extension", "search", "kcm_plasmasearch"},
    {"com.apple.systempreferences.AppleIDSettings", "online-accounts", "kcm_kaccounts"},
}};

bool isGnome(const std::string& desktop) {
    return desktop.find("GNOME") != std::string::npos;
}

bool isKde(const std::string& desktop) {
    return desktop.find("KDE") != std::string::npos;
}

}  // namespace

std::vector<std::string> DesktopSettingsOpener::commandFor(const std::string& desktop,
                                                           const std::string& anchor) {
    for (const auto& [name, commands] : pages()) {
        if (desktop.find(name) == std::string::npos) continue;
        const auto found = commands.find(anchor);
        if (found != commands.end()) return found->second;
    }
    return {};
}

std::vector<std::string> DesktopSettingsOpener::paneCommandFor(const std::string& desktop,
                                                               const std::string& identifier) {
    const std::string program =
        isGnome(desktop) ? "gnome-control-center" : (isKde(desktop) ? "systemsettings" : "");
    if (program.empty()) return {};
    const std::string_view id = std::string_view(identifier).substr(0, identifier.find('?'));
    if (id.empty()) return {program};
    for (const PanePanel& pane : panePanels) {
        if (pane.identifier != id) continue;
        const std::string_view panel = isGnome(desktop) ? pane.gnome : pane.kde;
        if (panel.empty()) return {};
        return {program, std::string(panel)};
    }
    return {};
}

std::string DesktopSettingsOpener::desktop() const {
    return environment_("XDG_CURRENT_DESKTOP").value_or("");
}

std::optional<std::string> DesktopSettingsOpener::start(
    const std::vector<std::string>& command) const {
    if (command.empty()) {
        const std::string name = desktop();
        return "This desktop (" + (name.empty() ? std::string("unknown") : name) +
               ") has no settings page for that.";
    }
    if (!startDetached(command)) return command.front() + " is not installed.";
    return std::nullopt;
}

std::optional<std::string> DesktopSettingsOpener::openPane(const std::string& anchor) {
    return start(commandFor(desktop(), anchor));
}

std::optional<std::string> DesktopSettingsOpener::openSettingsURL(const std::string& url) {
    const std::string_view text(url);
    if (text.starts_with(settingsScheme))
        return start(
            paneCommandFor(desktop(), url.substr(std::string_view(settingsScheme).size())));
    if (text.starts_with("http://") || text.starts_with("https://")) {
        if (!openWithXdgOpen(url)) return "xdg-open is not installed.";
        return std::nullopt;
    }
    return cannotOpen;
}

}  // namespace qivra::platform
