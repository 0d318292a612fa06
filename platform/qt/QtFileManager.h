#pragma once

#include "platform/workspace/FileManager.h"

namespace qivra::platform {

// Asks the file manager over D-Bus (org.freedesktop.FileManager1: ShowItems
// to select an item, ShowFolders to show a folder); when no file manager
// answers, opens the folder with the desktop's default application for
// folders. Calls from other threads are carried out on the application's
// thread, where the answer arrives.
class QtFileManager final : public FileManager {
public:
    bool revealItem(const std::filesystem::path& item) override;
    bool showFolder(const std::filesystem::path& folder) override;
};

}  // namespace qivra::platform
