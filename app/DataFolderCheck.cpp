#include "app/DataFolderCheck.h"

#include "platform/files/WriteAccess.h"

namespace qivra::app {

std::optional<platform::Alert> dataFolderAlert(const platform::AppPaths& paths) {
    std::string failures;
    for (const auto& folder : {paths.localDataFolder(), paths.settingsFolder(), paths.logFolder()})
        if (const auto error = platform::writeAccessFailure(folder))
            failures +=
                "Nothing can be written in " + folder.string() + ": " + error.message() + ".\n";
    if (failures.empty()) return std::nullopt;
    return platform::Alert{dataFolderAlertTitle,
                           failures +
                               "\nChanges are kept while Qivra Pro runs and written as soon as "
                               "the folder can be written; quitting before then loses them.",
                           {"OK"},
                           platform::AlertStyle::Warning};
}

}  // namespace qivra::app
