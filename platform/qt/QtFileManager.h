#pragma once

#include "platform/workspace/FileManager.h"

namespace qivra::platform {

// Asks the file manager over D-Bus (org.freedesktop.FileManager1.ShowItems)
// to select the item; when no file manager answers, opens the item's folder
// with the desktop's default application for folders.
class QtFileManager final : public FileManager {
public:
    bool revealItem(const std::filesystem::path& item) override;
};

}  // namespace qivra::platform
