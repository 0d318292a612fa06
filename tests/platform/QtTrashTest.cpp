#include "platform/qt/QtTrash.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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

    QtTrash trash;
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

}  // namespace
}  // namespace qivra::platform
