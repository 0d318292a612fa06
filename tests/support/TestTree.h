#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qivra::testing {

// The trees a test program was built in and from, found when it runs. The
// build hands tests paths relative to these roots: a path compiled in would
// make each clone's objects differ and miss the compiler cache.

// The nearest folder above the running program holding CMakeCache.txt.
inline std::filesystem::path buildRoot() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    for (auto folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "CMakeCache.txt", error)) return folder;
        if (folder == folder.root_path()) break;
    }
    throw std::runtime_error("no CMakeCache.txt above " + program.string());
}

// The source tree that build was configured from, as its cache names it.
inline std::filesystem::path sourceRoot() {
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    std::ifstream cache(buildRoot() / "CMakeCache.txt");
    for (std::string line; std::getline(cache, line);)
        if (line.starts_with(key)) return line.substr(key.size());
    throw std::runtime_error("the build's CMakeCache.txt names no source tree");
}

inline std::filesystem::path inBuildTree(const std::filesystem::path& relative) {
    return buildRoot() / relative;
}

inline std::filesystem::path inSourceTree(const std::filesystem::path& relative) {
    return sourceRoot() / relative;
}

}  // namespace qivra::testing
