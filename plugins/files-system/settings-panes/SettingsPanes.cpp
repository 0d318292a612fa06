#include "plugins/files-system/settings-panes/SettingsPanes.h"

#include <utility>

#include "platform/settings/SettingsOpener.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra::plugins {

namespace {

constexpr std::string_view scheme = platform::SettingsOpener::settingsScheme;

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> aliases{{
    {"apple account", "com.apple.systempreferences.AppleIDSettings"},
    {"desktop", "com.apple.Desktop-Settings.extension"},
    {"dock", "com.apple.Desktop-Settings.extension"},
    {"battery", "com.apple.Battery-Settings.extension"},
    {"privacy", "com.apple.settings.PrivacySecurity.extension"},
    {"printers", "com.apple.preference.printfax"},
    {"siri", "com.apple.Siri-Settings.extension"},
    {"spotlight", "com.apple.Spotlight-Settings.extension"},
    {"control centre", "com.apple.ControlCenter-Settings.extension"},
    {"menu bar", "com.apple.ControlCenter-Settings.extension"},
    {"wallpaper", "com.apple.Wallpaper-Settings.extension"},
    {"touch id", "com.apple.Touch-ID-Settings.extension"},
}};

std::string urlFor(std::string_view identifier) {
    if (identifier.starts_with(scheme) || identifier.starts_with("http"))
        return std::string(identifier);
    return std::string(scheme) + std::string(identifier);
}

}  // namespace

std::string SettingsPaneItem::urlString() const {
    return urlFor(identifier);
}

const std::array<SettingsPaneItem, 35>& settingsPanes() {
    static constexpr std::array<SettingsPaneItem, 35> panes{{
        {"Apple ID", "com.apple.systempreferences.AppleIDSettings"},
        {"Wi-Fi", "com.apple.wifi-settings-extension"},
        {"Bluetooth", "com.apple.BluetoothSettings"},
        {"Network", "com.apple.Network-Settings.extension"},
        {"VPN", "com.apple.Network-Settings.extension"},
        {"Energy Saver", "com.apple.Battery-Settings.extension"},
        {"General", "com.apple.systempreferences.GeneralSettings"},
        {"Software Update", "com.apple.Software-Update-Settings.extension"},
        {"Storage", "com.apple.settings.Storage"},
        {"Login Items", "com.apple.LoginItems-Settings.extension"},
        {"Time Machine", "com.apple.Time-Machine-Settings.extension"},
        {"Transfer or Reset", "com.apple.Transfer-Reset-Settings.extension"},
        {"Accessibility", "com.apple.Accessibility-Settings.extension"},
        {"Appearance", "com.apple.Appearance-Settings.extension"},
        {"Control Center", "com.apple.ControlCenter-Settings.extension"},
        {"Siri & Spotlight", "com.apple.Siri-Settings.extension"},
        {"Desktop & Dock", "com.apple.Desktop-Settings.extension"},
        {"Displays", "com.apple.Displays-Settings.extension"},
        {"Screen Saver", "com.apple.Wallpaper-Settings.extension?ScreenSaver"},
        {"Notifications", "com.apple.Notifications-Settings.extension"},
        {"Sound", "com.apple.Sound-Settings.extension"},
        {"Focus", "com.apple.Focus-Settings.extension"},
        {"Screen Time", "com.apple.Screen-Time-Settings.extension"},
        {"Lock Screen", "com.apple.Lock-Screen-Settings.extension"},
        {"Privacy & Security", "com.apple.settings.PrivacySecurity.extension"},
        {"Touch ID & Password", "com.apple.Touch-ID-Settings.extension"},
        {"Users & Groups", "com.apple.Users-Groups-Settings.extension"},
        {"Internet Accounts", "com.apple.Internet-Accounts-Settings.extension"},
        {"Game Center", "com.apple.Game-Center-Settings.extension"},
        {"Wallet & Apple Pay", "com.apple.WalletSettingsExtension"},
        {"Keyboard", "com.apple.Keyboard-Settings.extension"},
        {"Mouse", "com.apple.Mouse-Settings.extension"},
        {"Trackpad", "com.apple.Trackpad-Settings.extension"},
        {"Printers & Scanners", "com.apple.preference.printfax"},
        {"Passwords", "com.apple.Passwords-Settings.extension"},
    }};
    return panes;
}

std::string normalizedPaneName(std::string_view name) {
    std::string text;
    for (const char c : platform::lowercased(name)) {
        if (c == '&')
            text += "and";
        else
            text += c == '-' ? ' ' : c;
    }
    std::string joined;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \t\n\r\f\v", start), text.size());
        if (end > start) joined += (joined.empty() ? "" : " ") + text.substr(start, end - start);
        start = end + 1;
    }
    return joined;
}

std::optional<std::string> settingsURL(std::string_view rawName) {
    const std::string name = platform::trimmedWhitespace(rawName);
    if (name.empty()) return std::nullopt;
    if (name.starts_with(scheme) || name.starts_with("http://") || name.starts_with("https://"))
        return name;
    if (platform::lowercased(name).ends_with(".prefpane") || name.find('/') != std::string::npos)
        return std::nullopt;
    if (name.starts_with("com.")) return std::string(scheme) + name;
    const std::string normalized = normalizedPaneName(name);
    for (const SettingsPaneItem& pane : settingsPanes())
        if (normalizedPaneName(pane.title) == normalized) return pane.urlString();
    for (const auto& [alias, identifier] : aliases)
        if (alias == normalized) return urlFor(identifier);
    return std::nullopt;
}

}  // namespace qivra::plugins
