#include "platform/qt/QtTrash.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;

// The freedesktop trash of a temporary XDG_DATA_HOME: the item lands in
// Trash/files with its Trash/info record naming where it came from.
TEST(QtTrashTest, MovesItemsIntoTheFreedesktopTrashWithTheirRecord) {
    testing::TempFolder root;
    const char* previous = getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    fs::create_directories(root / "data");
    fs::create_directories(root / "work/folder");
    std::ofstream(root / "work/a.txt") << "alpha";
    fs::create_symlink(root / "work/a.txt", root / "work/link");

    QtTrash trash(root / "data");
    EXPECT_EQ(trash.moveToTrash((root / "work/a.txt").string()), std::nullopt);
    EXPECT_EQ(trash.moveToTrash((root / "work/folder").string()), std::nullopt);
    EXPECT_NE(trash.moveToTrash((root / "work/missing").string()), std::nullopt);

    EXPECT_FALSE(fs::exists(root / "work/a.txt"));
    EXPECT_TRUE(fs::is_regular_file(root / "data/Trash/files/a.txt"));
    EXPECT_TRUE(fs::is_directory(root / "data/Trash/files/folder"));
    std::ifstream info(root / "data/Trash/info/a.txt.trashinfo");
    std::stringstream record;
    record << info.rdbuf();
    EXPECT_NE(record.str().find("[Trash Info]"), std::string::npos) << record.str();
    EXPECT_NE(record.str().find("a.txt"), std::string::npos) << record.str();

    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// Emptying clears this user's trash folders, at home and on the mounted
// volumes (a mount point with a blank in its name, escaped as the mount
// table writes it), and never reaches through a link.
TEST(QtTrashTest, EmptyingClearsEveryTrashFolderWithoutFollowingLinks) {
    testing::TempFolder root;
    const std::string uid = std::to_string(::getuid());
    fs::create_directories(root / "outside");
    std::ofstream(root / "outside/keep.txt") << "keep";
    fs::create_directories(root / "data/Trash/files/folder");
    fs::create_directories(root / "data/Trash/info");
    std::ofstream(root / "data/Trash/files/folder/a.txt") << "a";
    std::ofstream(root / "data/Trash/info/folder.trashinfo") << "[Trash Info]";
    fs::create_directory_symlink(root / "outside", root / "data/Trash/files/link");
    const fs::path volume = root / "my volume";
    fs::create_directories(volume / (".Trash-" + uid) / "files");
    std::ofstream(volume / (".Trash-" + uid) / "files/b.txt") << "b";
    fs::create_directories(volume / ".Trash" / uid / "files");
    fs::permissions(volume / ".Trash", fs::perms::sticky_bit, fs::perm_options::add);
    std::ofstream(volume / ".Trash" / uid / "files/c.txt") << "c";
    // A trash folder that is a link is no trash folder.
    const fs::path other = root / "other";
    fs::create_directories(other);
    fs::create_directory_symlink(root / "outside", other / (".Trash-" + uid));
    std::string escaped = volume.string();
    escaped.replace(escaped.find(' '), 1, "\\040");
    std::ofstream(root / "mounts") << "/dev/sdb1 " << escaped << " ext4 rw 0 0\n"
                                   << "/dev/sdc1 " << other.string() << " ext4 rw 0 0\n";

    QtTrash trash(root / "data", root / "mounts");
    EXPECT_EQ(trash.empty(), std::nullopt);
    for (const fs::path& emptied :
         {root / "data/Trash/files", root / "data/Trash/info", volume / (".Trash-" + uid) / "files",
          volume / ".Trash" / uid / "files"})
        EXPECT_TRUE(fs::is_empty(emptied)) << emptied;
    EXPECT_TRUE(fs::exists(root / "outside/keep.txt"));
}

}  // namespace
}  // namespace qivra::platform
