#include "platform/sound/SoundFolders.h"

namespace qivra::platform {

std::vector<std::filesystem::path> systemSoundFolders(const AppPaths& paths) {
    return {"/usr/share/sounds/freedesktop/stereo", "/usr/local/share/sounds",
            paths.dataHome() / "sounds"};
}

}  // namespace qivra::platform
