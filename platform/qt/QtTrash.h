#pragma once

#include "platform/trash/Trash.h"

namespace qivra::platform {

// The freedesktop trash of the user ($XDG_DATA_HOME/Trash, or the trash
// folder of the item's own volume) through QFile::moveToTrash, which also
// writes the ".trashinfo" record that lets the file manager restore it.
class QtTrash final : public Trash {
public:
    SeamStatus status() const override;
    std::optional<std::string> moveToTrash(const std::string& path) override;
};

}  // namespace qivra::platform
