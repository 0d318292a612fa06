# cmake -DOUTPUT=<file.cpp> -DSOUNDS=<a.wav;b.wav> -P EmbedSounds.cmake
# Writes the definition of bundledSound(): each WAV file's bytes under its
# file name without extension.
set(entries "")
foreach(sound IN LISTS SOUNDS)
    get_filename_component(name ${sound} NAME_WE)
    file(READ ${sound} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND entries "        {\"${name}\", {${bytes}}},\n")
endforeach()
file(WRITE ${OUTPUT} "// Generated from the sounds in platform/linux/sounds; do not edit.
#include \"platform/linux/BundledSounds.h\"

#include <map>
#include <string>
#include <vector>

namespace qivra::platform {

std::span<const unsigned char> bundledSound(std::string_view name) {
    static const std::map<std::string, std::vector<unsigned char>, std::less<>> sounds{
${entries}    };
    const auto found = sounds.find(name);
    if (found == sounds.end()) return {};
    return found->second;
}

}  // namespace qivra::platform
")
