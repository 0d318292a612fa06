#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/files/KeepAside.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

void writePlain(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

mode_t modeOf(const fs::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(AtomicFileTest, WritesNewAndReplacesExistingKeepingItsMode) {
    TempFolder folder;
    const fs::path file = folder / "DataStore.json";
    writeFileAtomically(file, "first");
    EXPECT_EQ(readWholeFile(file), "first");

    chmod(file.c_str(), 0600);
    writeFileAtomically(file, std::string("second\0with nul", 15));
    EXPECT_EQ(readWholeFile(file), std::string("second\0with nul", 15));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file stays behind";
}

TEST(AtomicFileTest, FailedWriteThrowsAndLeavesTheFolderAsItWas) {
    TempFolder folder;
    // A folder in the target's place makes the final rename fail.
    const fs::path blocked = folder / "blocked.json";
    fs::create_directory(blocked);
    writePlain(blocked / "keep.txt", "kept");
    EXPECT_THROW(writeFileAtomically(blocked, "new"), std::system_error);
    EXPECT_EQ(readWholeFile(blocked / "keep.txt"), "kept");
    EXPECT_EQ(entriesIn(folder.path()), 1u);

    try {
        writeFileAtomically(folder / "missing" / "file.json", "x");
        FAIL() << "writing into a missing folder must throw";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("file.json"), std::string::npos);
    }
}

TEST(AtomicFileTest, ReadWholeFileGivesNothingForMissingAndFolders) {
    TempFolder folder;
    EXPECT_EQ(readWholeFile(folder / "absent"), std::nullopt);
    EXPECT_EQ(readWholeFile(folder.path()), std::nullopt);
    writePlain(folder / "empty", "");
    EXPECT_EQ(readWholeFile(folder / "empty"), "");
}

TEST(KeepAsideTest, MovesTheFileUnderATimedNameWithoutOverwriting) {
    TempFolder folder;
    const fs::path file = folder / "DataStore.json";
    const TimePoint at = VirtualTimeLoop::defaultStart() + std::chrono::hours(9) +
                         std::chrono::minutes(30) + std::chrono::milliseconds(250);

    writePlain(file, "{broken");
    const fs::path first = keepAside(file, at);
    EXPECT_EQ(first, folder / "DataStore.undecodable-20260101T093000Z.json");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readWholeFile(first), "{broken");

    writePlain(file, "{broken again");
    const fs::path second = keepAside(file, at);
    EXPECT_EQ(second, folder / "DataStore.undecodable-20260101T093000Z-2.json");
    EXPECT_EQ(readWholeFile(first), "{broken");
    EXPECT_EQ(readWholeFile(second), "{broken again");

    EXPECT_THROW(keepAside(folder / "absent.json", at), std::system_error);
}

}  // namespace
}  // namespace qivra::platform
