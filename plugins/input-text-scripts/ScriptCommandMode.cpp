#include "plugins/input-text-scripts/ScriptCommandMode.h"

#include <algorithm>
#include <filesystem>

#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

std::int64_t scriptCommandMode(const AnyCodableMap& data,
                               std::initializer_list<std::string_view> fileNames,
                               std::initializer_list<std::string_view> textNames) {
    if (const auto name = stringParameter(data, "subAction")) {
        if (std::ranges::find(fileNames, *name) != fileNames.end()) return scriptFileMode;
        if (std::ranges::find(textNames, *name) != textNames.end()) return scriptTextMode;
    }
    return commandNumber(data);
}

std::string scriptFilePath(const AnyCodableMap& data,
                           std::initializer_list<std::string_view> keys) {
    const std::string path = firstNonEmptyString(data, keys);
    if (path.empty()) return path;
    return platform::expandingTilde(path, platform::AppPaths::homeFolder());
}

std::optional<std::string> scriptFileProblem(const std::string& path, std::string_view chooseFile) {
    if (path.empty()) return "Choose a script file with Browse…";
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return "“" + path + "” is a folder, not a script file. " + std::string(chooseFile);
    if (!std::filesystem::exists(status))
        return "The script file “" + path + "” can't be found. Choose it again with Browse…";
    return std::nullopt;
}

}  // namespace qivra::plugins
