#pragma once

#include <filesystem>
#include <vector>

#include "platform/paths/AppPaths.h"

namespace qivra::platform {

// The folders whose sounds a sound command may name, in lookup order: the
// desktop's freedesktop sounds, the machine's own, then the user's
// ($XDG_DATA_HOME/sounds). The sound command and its editor share this list.
std::vector<std::filesystem::path> systemSoundFolders(const AppPaths& paths);

}  // namespace qivra::platform
