#include "platform/paths/AppPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/files/PrivateFolder.h"
#include "platform/system/UserAccount.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

fs::path passwdHome() {
    if (const auto account = currentUserAccount(); account && account->home.starts_with('/'))
        return account->home;
    throw std::runtime_error("Cannot find the home folder: HOME is unset and no passwd entry");
}

// XDG says relative values are invalid and must be ignored.
fs::path xdgRoot(const Environment& environment, const char* variable,
                 const fs::path& fallbackBelowHome) {
    if (auto value = environment(variable); value && fs::path(*value).is_absolute()) return *value;
    return AppPaths::homeFolder(environment) / fallbackBelowHome;
}

}  // namespace

AppPaths::AppPaths(fs::path data, fs::path state, fs::path config, fs::path cache)
    : dataHome_(std::move(data)),
      stateHome_(std::move(state)),
      configHome_(std::move(config)),
      cacheHome_(std::move(cache)) {}

AppPaths AppPaths::fromEnvironment(const Environment& environment) {
    return AppPaths(xdgRoot(environment, "XDG_DATA_HOME", ".local/share"),
                    xdgRoot(environment, "XDG_STATE_HOME", ".local/state"),
                    xdgRoot(environment, "XDG_CONFIG_HOME", ".config"),
                    xdgRoot(environment, "XDG_CACHE_HOME", ".cache"));
}

AppPaths AppPaths::rootedAt(const fs::path& root) {
    return AppPaths(root / "data", root / "state", root / "config", root / "cache");
}

fs::path AppPaths::homeFolder(const Environment& environment) {
    if (auto home = environment("HOME"); home && fs::path(*home).is_absolute()) return *home;
    return passwdHome();
}

fs::path AppPaths::documentsFolder(const Environment& environment) {
    const fs::path home = homeFolder(environment);
    fs::path documents = home / "Documents";
    // Lines such as XDG_DOCUMENTS_DIR="$HOME/Dokumente"; the last one counts.
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    std::ifstream dirs(xdgRoot(environment, "XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(key) || line.size() <= key.size() || !line.ends_with('"')) continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME"))
            documents = home.string() + value.substr(5);
        else if (value.starts_with('/'))
            documents = value;
    }
    documents = documents.lexically_normal();
    if (documents.filename().empty()) documents = documents.parent_path();
    std::error_code error;
    return fs::is_directory(documents, error) ? documents : home;
}

fs::path AppPaths::ensureFolder(const fs::path& folder) {
    if (const auto error = createPrivateFolders(folder)) {
        throw std::runtime_error("Cannot create folder " + folder.string() + ": " +
                                 error.message());
    }
    return folder;
}

fs::path AppPaths::ensureSocketFolder() const {
    const fs::path folder = supportFolder();
    ensureFolder(folder);
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw std::runtime_error("Socket folder " + folder.string() + " is not a folder");
    }
    if (info.st_uid != getuid()) {
        throw std::runtime_error("Socket folder " + folder.string() + " belongs to another user");
    }
    if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
        throw std::runtime_error("Cannot make socket folder " + folder.string() + " private");
    }
    return folder;
}

}  // namespace qivra::platform
