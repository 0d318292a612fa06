#pragma once

#include <filesystem>
#include <string>

#include "platform/paths/AppPaths.h"
#include "platform/system/LoginItems.h"

namespace qivra::platform {

// The application as an XDG autostart entry: `qivra-pro.desktop` in the
// autostart folder, made from the application's desktop-entry template
// (its "@QIVRA_PRO@" standing for the program) and written atomically with
// mode 0600. The session starts it when the entry is there, not Hidden and
// not switched off with X-GNOME-Autostart-enabled=false. Main thread.
class XdgAutostartLoginItems final : public LoginItems {
public:
    static constexpr const char* entryName = "qivra-pro.desktop";

    // `program` is the absolute path the entry starts.
    XdgAutostartLoginItems(std::filesystem::path autostartFolder, std::string entryTemplate,
                           std::filesystem::path program);

    // $XDG_CONFIG_HOME/autostart, under the configuration home of `paths`.
    static std::filesystem::path autostartFolder(const AppPaths& paths);

    LoginItemStatus status() const override;
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    std::filesystem::path entryFile() const { return folder_ / entryName; }

private:
    std::filesystem::path folder_;
    std::string template_;
    std::filesystem::path program_;
};

}  // namespace qivra::platform
