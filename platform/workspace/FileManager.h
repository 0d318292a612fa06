#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qivra::platform {

// The desktop's file manager. Any thread; never waits for the file manager.
class FileManager {
public:
    virtual ~FileManager() = default;
    // Shows `item` selected in a file-manager window, else at least its
    // folder; false when neither could be asked for.
    virtual bool revealItem(const std::filesystem::path& item) = 0;
    // Shows the folder itself in a file-manager window, else opens it with
    // the desktop's application for folders; false when neither could be
    // asked for.
    virtual bool showFolder(const std::filesystem::path& folder) = 0;
    // The bundle identifier (desktop-file id) of the file manager as the
    // workspace lists it running; nullopt when the desktop names none.
    virtual std::optional<std::string> applicationIdentifier() const = 0;
};

}  // namespace qivra::platform
