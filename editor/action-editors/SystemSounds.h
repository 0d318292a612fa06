#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qivra::editor {

namespace SoundEditor {
// The sound names in `folders` (platform::systemSoundFolders in the
// application): every entry of each folder, one level deep, without its last
// extension; the first of equal names wins; sorted by code point, so
// upper-case names come first. A folder that cannot be read adds nothing.
// Reads afresh on every call.
std::vector<std::string> availableSounds(const std::vector<std::filesystem::path>& folders);
}  // namespace SoundEditor

}  // namespace qivra::editor
