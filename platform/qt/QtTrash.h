#pragma once

#include <filesystem>

#include "platform/paths/AppPaths.h"
#include "platform/trash/Trash.h"

namespace qivra::platform {

// The freedesktop trash of the user ($XDG_DATA_HOME/Trash, or the trash
// folder of the item's own volume) through QFile::moveToTrash, which also
// writes the ".trashinfo" record that lets the file manager restore it.
// Emptying clears the home trash and this user's trash folders on the
// mounted volumes (".Trash/UID" and ".Trash-UID" at each mount point of
// `mountTable`), never following a link.
class QtTrash final : public Trash {
public:
    explicit QtTrash(std::filesystem::path dataHome,
                     std::filesystem::path mountTable = "/proc/self/mounts")
        : dataHome_(std::move(dataHome)), mountTable_(std::move(mountTable)) {}

    SeamStatus status() const override;
    std::optional<std::string> moveToTrash(const std::string& path) override;
    std::optional<std::string> empty() override;

private:
    std::filesystem::path dataHome_;
    std::filesystem::path mountTable_;
};

}  // namespace qivra::platform
