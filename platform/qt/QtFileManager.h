#pragma once

#include <optional>
#include <string>

#include "platform/workspace/FileManager.h"

namespace qivra::platform {

// Asks the file manager over D-Bus (org.freedesktop.FileManager1: ShowItems
// to select an item, ShowFolders to show a folder); when no file manager
// answers, opens the folder with the desktop's default application for
// folders. Calls from other threads are carried out on the application's
// thread, where the answer arrives.
class QtFileManager final : public FileManager {
public:
    // `applicationIdentifier` names the desktop's file manager (the
    // application that opens folders), as the program's main finds it.
    explicit QtFileManager(std::optional<std::string> applicationIdentifier = std::nullopt)
        : applicationIdentifier_(std::move(applicationIdentifier)) {}
    bool revealItem(const std::filesystem::path& item) override;
    bool showFolder(const std::filesystem::path& folder) override;
    std::optional<std::string> applicationIdentifier() const override {
        return applicationIdentifier_;
    }

private:
    const std::optional<std::string> applicationIdentifier_;
};

}  // namespace qivra::platform
