#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/clipboard/Clipboard.h"
#include "platform/settings/SettingsOpener.h"
#include "platform/workspace/FileManager.h"

namespace qivra::editor {

// Facts about the running program, which users add to the desktop's
// permission lists by hand, and the opening of those lists. The program is
// its executable; its name is its desktop entry's. Main thread.
class PermissionHelper {
public:
    struct Dependencies {
        platform::FileManager& fileManager;
        platform::Clipboard& clipboard;
        platform::SettingsOpener& settings;
        std::filesystem::path executable;
        // The desktop entry's Name, when the program has an entry.
        std::optional<std::string> desktopEntryName;
    };
    explicit PermissionHelper(Dependencies dependencies) : d_(std::move(dependencies)) {}

    const std::filesystem::path& currentAppURL() const { return d_.executable; }
    // The desktop entry's name when it is not empty, else the executable's
    // file name without its extension.
    std::string currentAppName() const;
    // Shows the executable selected in a file-manager window.
    void revealCurrentAppInFinder();
    // Puts the executable's path on the clipboard as its one plain text.
    void copyCurrentAppPathToClipboard();
    // Opens the desktop's settings page for `anchor`; nothing when one was
    // asked for, else why there is none.
    std::optional<std::string> openPrivacySettings(const std::string& anchor);

private:
    Dependencies d_;
};

}  // namespace qivra::editor
