#include "platform/paths/AppPaths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/FakeEnvironment.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;
using testing::fakeEnvironment;
using testing::TempFolder;

TEST(AppPathsTest, XdgVariablesWhenSet) {
    auto paths = AppPaths::fromEnvironment(fakeEnvironment({{"HOME", "/home/ana"},
                                                            {"XDG_DATA_HOME", "/xdg/data"},
                                                            {"XDG_STATE_HOME", "/xdg/state"},
                                                            {"XDG_CONFIG_HOME", "/xdg/config"},
                                                            {"XDG_CACHE_HOME", "/xdg/cache"}}));
    // One "qivra-pro" folder per root, each subfolder named for what it holds.
    const std::pair<fs::path, const char*> folders[] = {
        {paths.localDataFolder(), "/xdg/data/qivra-pro/store"},
        {paths.supportFolder(), "/xdg/data/qivra-pro/mcp"},
        {paths.channelFolder(), "/xdg/data/qivra-pro/channels"},
        {paths.speechSupportFolder(), "/xdg/data/qivra-pro/speech"},
        {paths.skillsFolder(), "/xdg/data/qivra-pro/skills"},
        {paths.coachManualsFolder(), "/xdg/data/qivra-pro/manuals"},
        {paths.coachFolder(), "/xdg/data/qivra-pro/coach"},
        {paths.coachCacheFolder(), "/xdg/cache/qivra-pro/coach"},
        {paths.logFolder(), "/xdg/state/qivra-pro/log"},
        {paths.settingsFolder(), "/xdg/config/qivra-pro/settings"},
    };
    for (const auto& [folder, expected] : folders)
        EXPECT_EQ(folder, expected);
}

TEST(AppPathsTest, DefaultsUnderHomeWhenUnsetOrRelative) {
    auto paths = AppPaths::fromEnvironment(
        fakeEnvironment({{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "relative/data"}}));
    EXPECT_EQ(paths.localDataFolder(), "/home/ana/.local/share/qivra-pro/store");
    EXPECT_EQ(paths.logFolder(), "/home/ana/.local/state/qivra-pro/log");
    EXPECT_EQ(paths.configHome(), "/home/ana/.config");
    EXPECT_EQ(paths.cacheFolder(), "/home/ana/.cache/qivra-pro");
}

TEST(AppPathsTest, StrippedEnvironmentFallsBackToThePasswdHome) {
    // MCP clients may start the server without HOME; it must still find the
    // same folders as the application.
    passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    auto paths = AppPaths::fromEnvironment(fakeEnvironment({}));
    EXPECT_EQ(paths.supportFolder(), fs::path(entry->pw_dir) / ".local/share/qivra-pro/mcp");
}

TEST(AppPathsTest, SocketFolderIsPrivateWithoutARuntimeDirectory) {
    TempFolder temp;
    auto paths = AppPaths::fromEnvironment(
        fakeEnvironment({{"HOME", temp.path().string()}}));  // no XDG_RUNTIME_DIR
    fs::create_directories(paths.supportFolder());
    chmod(paths.supportFolder().c_str(), 0755);
    const fs::path folder = paths.ensureSocketFolder();
    EXPECT_EQ(folder, temp.path() / ".local/share/qivra-pro/mcp");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppPathsTest, SocketFolderThatIsALinkIsRefused) {
    TempFolder temp;
    auto paths = AppPaths::rootedAt(temp.path());
    fs::create_directories(temp.path() / "elsewhere");
    fs::create_directories(paths.dataFolder());
    fs::create_directory_symlink(temp.path() / "elsewhere", paths.supportFolder());
    EXPECT_THROW(paths.ensureSocketFolder(), std::runtime_error);
}

TEST(AppPathsTest, TestModeRootsEverythingInOneFolder) {
    auto paths = AppPaths::rootedAt("/tmp/t");
    EXPECT_EQ(paths.localDataFolder(), "/tmp/t/data/qivra-pro/store");
    EXPECT_EQ(paths.logFolder(), "/tmp/t/state/qivra-pro/log");
    EXPECT_EQ(paths.settingsFolder(), "/tmp/t/config/qivra-pro/settings");
    EXPECT_EQ(paths.coachCacheFolder(), "/tmp/t/cache/qivra-pro/coach");
}

// Where a save panel starts: the folder user-dirs.dirs names, when it
// exists, else ~/Documents, else home.
TEST(AppPathsTest, DocumentsFolderFollowsTheUserDirsAndFallsBackToHome) {
    TempFolder root;
    const fs::path home = root.path() / "home", config = root.path() / "config";
    const fs::path elsewhere = root.path() / "papers";
    struct Case {
        const char* what;
        std::vector<fs::path> folders;
        // user-dirs.dirs; nullptr: none
        const char* userDirs;
        fs::path expected;
    };
    const Case cases[] = {
        {"no user-dirs: ~/Documents", {home / "Documents"}, nullptr, home / "Documents"},
        {"no user-dirs, no Documents: home", {home}, nullptr, home},
        {"a renamed folder",
         {home / "Documents", home / "Dokumente"},
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home / "Dokumente"},
        {"an absolute path", {home}, "XDG_DOCUMENTS_DIR=\"PAPERS\"\n", elsewhere},
        {"switched off: home itself", {home / "Documents"}, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},
        {"a folder that is not there: home",
         {home / "Documents"},
         "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n",
         home},
        {"a relative path is ignored",
         {home / "Documents", home / "docs"},
         "XDG_DOCUMENTS_DIR=\"docs\"\n",
         home / "Documents"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        fs::remove_all(home);
        fs::remove_all(config);
        fs::create_directories(home);
        fs::create_directories(config);
        fs::create_directories(elsewhere);
        for (const auto& folder : row.folders)
            fs::create_directories(folder);
        if (row.userDirs) {
            std::string text = row.userDirs;
            if (const auto at = text.find("PAPERS"); at != std::string::npos)
                text.replace(at, 6, elsewhere.string());
            std::ofstream(config / "user-dirs.dirs") << text;
        }
        EXPECT_EQ(AppPaths::documentsFolder(fakeEnvironment(
                      {{"HOME", home.string()}, {"XDG_CONFIG_HOME", config.string()}})),
                  row.expected);
    }
}

}  // namespace
}  // namespace qivra::platform
