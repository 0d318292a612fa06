#include "platform/linux/DesktopSettingsOpener.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "platform/linux/XdgOpen.h"

namespace qivra::platform {

namespace {

using Commands = std::map<std::string, std::vector<std::string>, std::less<>>;

const std::vector<std::pair<std::string, Commands>>& anchorPages() {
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

// A settings pane's identifier, its GNOME Settings panel and its Plasma
// System Settings module, each with the title that program shows (empty
// where that desktop has none).
struct PanePanel {
    std::string_view identifier;
    std::string_view gnome, gnomeTitle;
    std::string_view kde, kdeTitle;
};

constexpr std::array<PanePanel, 26> panePanels{{
    {"com.apple.wifi-settings-extension", "wifi", "Wi-Fi", "kcm_networkmanagement", "Connections"},
    {"com.apple.BluetoothSettings", "bluetooth", "Bluetooth", "kcm_bluetooth", "Bluetooth"},
    {"com.apple.Network-Settings.extension", "network", "Network", "kcm_networkmanagement",
     "Connections"},
    {"com.apple.Battery-Settings.extension", "power", "Power", "kcm_powerdevilprofilesconfig",
     "Energy Saving"},
    {"com.apple.systempreferences.GeneralSettings", "info-overview", "About", "kcm_about-distro",
     "About this System"},
    {"com.apple.LoginItems-Settings.extension", "applications", "Apps", "kcm_autostart",
     "Autostart"},
    {"com.apple.Accessibility-Settings.extension", "universal-access", "Accessibility",
     "kcm_access", "Accessibility"},
    {"com.apple.Appearance-Settings.extension", "background", "Appearance", "kcm_lookandfeel",
     "Global Theme"},
    {"com.apple.Desktop-Settings.extension", "multitasking", "Multitasking",
     "kcm_kwin_virtualdesktops", "Virtual Desktops"},
    {"com.apple.Displays-Settings.extension", "display", "Displays", "kcm_kscreen",
     "Display Configuration"},
    {"com.apple.Wallpaper-Settings.extension", "background", "Appearance", "", ""},
    {"com.apple.Notifications-Settings.extension", "notifications", "Notifications",
     "kcm_notifications", "Notifications"},
    {"com.apple.Sound-Settings.extension", "sound", "Sound", "kcm_pulseaudio", "Audio"},
    {"com.apple.preference.sound", "sound", "Sound", "kcm_pulseaudio", "Audio"},
    {"com.apple.Focus-Settings.extension", "notifications", "Notifications", "kcm_notifications",
     "Notifications"},
    {"com.apple.Lock-Screen-Settings.extension", "privacy", "Privacy", "kcm_screenlocker",
     "Screen Locking"},
    {"com.apple.settings.PrivacySecurity.extension", "privacy", "Privacy", "", ""},
    {"com.apple.Users-Groups-Settings.extension", "user-accounts", "Users", "kcm_users", "Users"},
    {"com.apple.Internet-Accounts-Settings.extension", "online-accounts", "Online Accounts",
     "kcm_kaccounts", "Online Accounts"},
    {"com.apple.Keyboard-Settings.extension", "keyboard", "Keyboard", "kcm_keyboard", "Keyboard"},
    {"com.apple.Mouse-Settings.extension", "mouse", "Mouse & Touchpad", "kcm_mouse", "Mouse"},
    {"com.apple.Trackpad-Settings.extension", "mouse", "Mouse & Touchpad", "kcm_touchpad",
     "Touchpad"},
    {"com.apple.preference.printfax", "printers", "Printers", "kcm_printer_manager", "Printers"},
    {"com.apple.Spotlight-Settings.extension", "search", "Search", "kcm_plasmasearch", "Search"},
    {"com.apple.Siri-Settings.extension", "search", "Search", "kcm_plasmasearch", "Search"},
    {"com.apple.systempreferences.AppleIDSettings", "online-accounts", "Online Accounts",
     "kcm_kaccounts", "Online Accounts"},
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
    for (const auto& [name, commands] : anchorPages()) {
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

std::optional<std::string> DesktopSettingsOpener::settingsProgram() const {
    const std::string name = desktop();
    if (isGnome(name)) return "Settings";
    if (isKde(name)) return "System Settings";
    return std::nullopt;
}

std::vector<SettingsPage> DesktopSettingsOpener::pages() const {
    const std::string name = desktop();
    if (!isGnome(name) && !isKde(name)) return {};
    std::vector<SettingsPage> found;
    for (const PanePanel& pane : panePanels) {
        const std::string_view title = isGnome(name) ? pane.gnomeTitle : pane.kdeTitle;
        if (!title.empty()) found.push_back({std::string(pane.identifier), std::string(title)});
    }
    return found;
}

std::string DesktopSettingsOpener::desktop() const {
    return environment_("XDG_CURRENT_DESKTOP").value_or("");
}

std::optional<std::string> DesktopSettingsOpener::start(
    const std::vector<std::string>& command) const {
    if (command.empty()) {
        const std::string name = desktop();
        const std::string which =
            "This desktop (" + (name.empty() ? std::string("unknown") : name) + ")";
        if (!settingsProgram())
            return which +
                   " has no settings program Qivra Pro can open: it opens GNOME Settings and KDE "
                   "System Settings.";
        return which + " has no settings page for that.";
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

bool DesktopSettingsOpener::canShow(const std::string& url) const {
    const std::string_view text(url);
    if (text.starts_with(settingsScheme))
        return !paneCommandFor(desktop(), url.substr(std::string_view(settingsScheme).size()))
                    .empty();
    return text.starts_with("http://") || text.starts_with("https://");
}

}  // namespace qivra::platform
