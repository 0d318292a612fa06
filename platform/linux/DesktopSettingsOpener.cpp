#include "platform/linux/DesktopSettingsOpener.h"

#include <map>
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

std::optional<std::string> DesktopSettingsOpener::openPane(const std::string& anchor) {
    const std::string desktop = environment_("XDG_CURRENT_DESKTOP").value_or("");
    const auto command = commandFor(desktop, anchor);
    if (command.empty())
        return "This desktop (" + (desktop.empty() ? std::string("unknown") : desktop) +
               ") has no settings page for that.";
    if (!startDetached(command)) return command.front() + " is not installed.";
    return std::nullopt;
}

}  // namespace qivra::platform
