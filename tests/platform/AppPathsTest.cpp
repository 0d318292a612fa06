#include "platform/paths/AppPaths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
                                                            {"XDG_CONFIG_HOME", "/xdg/config"}}));
    EXPECT_EQ(paths.localDataFolder(), "/xdg/data/Qivra2");
    EXPECT_EQ(paths.supportFolder(), "/xdg/data/QivraPro");
    EXPECT_EQ(paths.speechSupportFolder(), "/xdg/data/Qivra Pro");
    EXPECT_EQ(paths.coachFolder(), "/xdg/data/Halvane/Tovira");
    EXPECT_EQ(paths.logFolder(), "/xdg/state/QivraPro");
    EXPECT_EQ(paths.settingsFolder(), "/xdg/config/QivraPro");
}

TEST(AppPathsTest, DefaultsUnderHomeWhenUnsetOrRelative) {
    auto paths = AppPaths::fromEnvironment(
        fakeEnvironment({{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "relative/data"}}));
    EXPECT_EQ(paths.localDataFolder(), "/home/ana/.local/share/Qivra2");
    EXPECT_EQ(paths.logFolder(), "/home/ana/.local/state/QivraPro");
    EXPECT_EQ(paths.configHome(), "/home/ana/.config");
}

TEST(AppPathsTest, StrippedEnvironmentFallsBackToThePasswdHome) {
    // MCP clients may start the server without HOME; it must still find the
    // same folders as the application.
    passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    auto paths = AppPaths::fromEnvironment(fakeEnvironment({}));
    EXPECT_EQ(paths.supportFolder(), fs::path(entry->pw_dir) / ".local/share/QivraPro");
}

TEST(AppPathsTest, SocketFolderIsPrivateWithoutARuntimeDirectory) {
    TempFolder temp;
    auto paths = AppPaths::fromEnvironment(
        fakeEnvironment({{"HOME", temp.path().string()}}));  // no XDG_RUNTIME_DIR
    fs::create_directories(paths.supportFolder());
    chmod(paths.supportFolder().c_str(), 0755);
    const fs::path folder = paths.ensureSocketFolder();
    EXPECT_EQ(folder, temp.path() / ".local/share/QivraPro");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppPathsTest, SocketFolderThatIsALinkIsRefused) {
    TempFolder temp;
    auto paths = AppPaths::rootedAt(temp.path());
    fs::create_directories(temp.path() / "elsewhere");
    fs::create_directories(paths.dataHome());
    fs::create_directory_symlink(temp.path() / "elsewhere", paths.supportFolder());
    EXPECT_THROW(paths.ensureSocketFolder(), std::runtime_error);
}

TEST(AppPathsTest, TestModeRootsEverythingInOneFolder) {
    auto paths = AppPaths::rootedAt("/tmp/t");
    EXPECT_EQ(paths.localDataFolder(), "/tmp/t/data/Qivra2");
    EXPECT_EQ(paths.logFolder(), "/tmp/t/state/QivraPro");
    EXPECT_EQ(paths.settingsFolder(), "/tmp/t/config/QivraPro");
}

}  // namespace
}  // namespace qivra::platform
