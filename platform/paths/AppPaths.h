#pragma once

#include <filesystem>

#include "platform/Environment.h"

namespace qivra::platform {

// Where the product keeps its files on Linux: one folder named "qivra-pro"
// under each XDG root (data, config, cache, state), holding subfolders named
// for what they hold. The application and the MCP server (started by clients
// with a stripped environment) must agree, so every root is derived the same
// way: the XDG variable when it holds an absolute path, else its default
// under HOME, else under the home folder of the passwd entry.
class AppPaths {
public:
    static AppPaths fromEnvironment(const Environment& environment = processEnvironment());
    // Test mode: everything below `root` (root/data, root/state, root/config, root/cache).
    static AppPaths rootedAt(const std::filesystem::path& root);
    // The user's home folder: HOME when it is absolute, else the passwd entry's.
    static std::filesystem::path homeFolder(const Environment& environment = processEnvironment());
    // The user's Documents folder as xdg-user-dirs names it (XDG_DOCUMENTS_DIR
    // in the config root's user-dirs.dirs), else ~/Documents; the home folder
    // when that folder does not exist.
    static std::filesystem::path documentsFolder(
        const Environment& environment = processEnvironment());

    const std::filesystem::path& dataHome() const { return dataHome_; }
    const std::filesystem::path& stateHome() const { return stateHome_; }
    const std::filesystem::path& configHome() const { return configHome_; }
    const std::filesystem::path& cacheHome() const { return cacheHome_; }

    // The product's folder under each root.
    std::filesystem::path dataFolder() const { return dataHome_ / productFolderName; }
    std::filesystem::path stateFolder() const { return stateHome_ / productFolderName; }
    std::filesystem::path configFolder() const { return configHome_ / productFolderName; }
    std::filesystem::path cacheFolder() const { return cacheHome_ / productFolderName; }

    // The local data folder: DataStore.json, ActivityReport.json, ...
    std::filesystem::path localDataFolder() const { return dataFolder() / "store"; }
    // Held by the running application; other programs read it, never take it.
    static constexpr const char* instanceLockName = "QivraPro.instance.lock";
    std::filesystem::path instanceLockFile() const { return localDataFolder() / instanceLockName; }
    // Service files of the application and the MCP server: policy, audit,
    // token digest, agent mail, and the two sockets.
    std::filesystem::path supportFolder() const { return dataFolder() / "mcp"; }
    // The remote channels' settings, ChannelStore.json.
    std::filesystem::path channelFolder() const { return dataFolder() / "channels"; }
    // Speech assets such as the whisper models.
    std::filesystem::path speechSupportFolder() const { return dataFolder() / "speech"; }
    // One folder per installed skill package.
    std::filesystem::path skillsFolder() const { return dataFolder() / "skills"; }
    // The manuals the user added to the coach.
    std::filesystem::path coachManualsFolder() const { return dataFolder() / "manuals"; }
    // The coach library's settings and conversations.
    std::filesystem::path coachFolder() const { return dataFolder() / "coach"; }
    // The coach's copy of the last product manual it loaded.
    std::filesystem::path coachCacheFolder() const { return cacheFolder() / "coach"; }
    // The debug log.
    std::filesystem::path logFolder() const { return stateFolder() / "log"; }
    // QSettings-style user defaults.
    std::filesystem::path settingsFolder() const { return configFolder() / "settings"; }

    // Creates `folder` (and parents) with mode 0700 when missing and returns it.
    static std::filesystem::path ensureFolder(const std::filesystem::path& folder);
    // Creates the socket folder with mode 0700 and checks that it is a real
    // folder owned by this user; throws std::runtime_error when it is not, so
    // no socket is ever put where another user can reach it.
    std::filesystem::path ensureSocketFolder() const;

private:
    static constexpr const char* productFolderName = "qivra-pro";

    AppPaths(std::filesystem::path data, std::filesystem::path state, std::filesystem::path config,
             std::filesystem::path cache);

    std::filesystem::path dataHome_;
    std::filesystem::path stateHome_;
    std::filesystem::path configHome_;
    std::filesystem::path cacheHome_;
};

}  // namespace qivra::platform
