#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qivra::platform {

// A settings page the desktop can open: the pane identifier stored commands
// name it by, and the title the desktop's settings program gives it.
struct SettingsPage {
    std::string identifier;
    std::string title;
    bool operator==(const SettingsPage&) const = default;
};

// Opens the desktop's own settings: a page for a setting the product needs,
// named by an anchor ("Privacy_Microphone", "Privacy_Accessibility",
// "Privacy_ScreenCapture", "Privacy_SpeechRecognition"), or a settings
// address of a stored command. Main thread; never waits for the settings
// program.
class SettingsOpener {
public:
    static constexpr const char* settingsScheme = "x-apple.systempreferences:";
    static constexpr const char* cannotOpen = "Could not open the desktop's settings.";

    virtual ~SettingsOpener() = default;
    // The desktop's settings program as that desktop calls it ("Settings" on
    // GNOME, "System Settings" on KDE Plasma); nothing where none can be opened.
    virtual std::optional<std::string> settingsProgram() const = 0;
    // Every pane identifier this desktop has a page for, titled as its
    // settings program titles the page (several identifiers may share one).
    virtual std::vector<SettingsPage> pages() const = 0;
    // Nothing when a page was asked for, else why none can be shown (this
    // desktop has no such page, no settings program is installed).
    virtual std::optional<std::string> openPane(const std::string& anchor) = 0;
    // "x-apple.systempreferences:ID" (a pane identifier, with "?anchor"
    // after it at times) shows that pane, the bare scheme the settings
    // program, an http or https address the browser; any other address
    // gives `cannotOpen`. Nothing when it was asked for, else why not.
    virtual std::optional<std::string> openSettingsURL(const std::string& url) = 0;
    // Whether openSettingsURL(url) would show a page here: a settings address
    // whose pane this desktop has (the bare scheme: its settings program),
    // or an http or https address. Asks nothing of the settings program.
    virtual bool canShow(const std::string& url) const = 0;
};

}  // namespace qivra::platform
