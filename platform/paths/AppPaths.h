#pragma once

#include <filesystem>

#include "platform/Environment.h"

namespace qivra::platform {

// Where the product keeps its files on Linux. The folder names the product
// has always used stay as subfolder names; their roots follow XDG. The
// application and the MCP server (started by clients with a stripped
// environment) must agree, so every root is derived the same way: the XDG
// variable when it holds an absolute path, else its default under HOME, else
// under the home folder of the passwd entry.
class AppPaths {
public:
    static AppPaths fromEnvironment(const Environment& environment = processEnvironment());
    // Test mode: everything below `root` (root/data, root/state, root/config).
    static AppPaths rootedAt(const std::filesystem::path& root);
    // The user's home folder: HOME when it is absolute, else the passwd entry's.
    static std::filesystem::path homeFolder(const Environment& environment = processEnvironment());

    const std::filesystem::path& dataHome() const { return dataHome_; }
    const std::filesystem::path& stateHome() const { return stateHome_; }
    const std::filesystem::path& configHome() const { return configHome_; }

    // The local data folder: DataStore.json, ActivityReport.json, ...
    std::filesystem::path localDataFolder() const { return dataHome_ / "Qivra2"; }
    // Held by the running application; other programs read it, never take it.
    std::filesystem::path instanceLockFile() const {
        return localDataFolder() / "QivraPro.instance.lock";
    }
    // Service files of the application and the MCP server: policy, audit,
    // channel settings, and the two sockets.
    std::filesystem::path supportFolder() const { return dataHome_ / "QivraPro"; }
    // The remote channels' settings, ChannelStore.json.
    std::filesystem::path channelFolder() const { return dataHome_ / "Qivra"; }
    // Speech assets such as the whisper models.
    std::filesystem::path speechSupportFolder() const { return dataHome_ / "Qivra Pro"; }
    // One folder per installed skill package.
    std::filesystem::path skillsFolder() const { return dataHome_ / "Qivra Pro" / "Skills"; }
    // The coach library's settings and conversations.
    std::filesystem::path coachFolder() const { return dataHome_ / "Halvane" / "Tovira"; }
    // The debug log.
    std::filesystem::path logFolder() const { return stateHome_ / "QivraPro"; }
    // QSettings-style user defaults.
    std::filesystem::path settingsFolder() const { return configHome_ / "QivraPro"; }

    // Creates `folder` (and parents) with mode 0700 when missing and returns it.
    static std::filesystem::path ensureFolder(const std::filesystem::path& folder);
    // Creates the socket folder with mode 0700 and checks that it is a real
    // folder owned by this user; throws std::runtime_error when it is not, so
    // no socket is ever put where another user can reach it.
    std::filesystem::path ensureSocketFolder() const;

private:
    AppPaths(std::filesystem::path data, std::filesystem::path state, std::filesystem::path config);

    std::filesystem::path dataHome_;
    std::filesystem::path stateHome_;
    std::filesystem::path configHome_;
};

}  // namespace qivra::platform
