#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/files/KeepAside.h"
#include "platform/files/PrivateFolder.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/ScopedUmask.h"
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

TEST(AtomicFileTest, NewFilesAreOwnerOnlyWhateverTheUmask) {
    for (const mode_t mask : {022, 0, 077}) {
        const testing::ScopedUmask umask(mask);
        TempFolder folder;
        writeFileAtomically(folder / "new.json", "x");
        EXPECT_EQ(modeOf(folder / "new.json"), 0600u) << "umask " << mask;
        // An existing file keeps the mode its owner gave it.
        chmod((folder / "new.json").c_str(), 0644);
        writeFileAtomically(folder / "new.json", "y");
        EXPECT_EQ(modeOf(folder / "new.json"), 0644u);
    }
}

// The umask belongs to the whole process: changing it even for a moment
// gives the files other threads create meanwhile the wrong mode.
TEST(AtomicFileTest, NeverChangesTheProcessUmask) {
    const testing::ScopedUmask umask(022);
    const auto currentUmask = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0) return std::stoi(line.substr(6), nullptr, 8);
        return -1;
    };
    ASSERT_EQ(currentUmask(), 022);
    TempFolder folder;
    std::atomic<bool> done = false;
    std::atomic<int> changes = 0;
    std::thread watcher([&] {
        while (!done)
            if (currentUmask() != 022) ++changes;
    });
    for (int i = 0; i < 300; ++i)
        writeFileAtomically(folder / ("file" + std::to_string(i)), "x");
    done = true;
    watcher.join();
    EXPECT_EQ(changes, 0);
}

TEST(AtomicFileTest, ALinkIsWrittenThroughToItsTargetInTheTargetsFolder) {
    TempFolder folder;
    fs::create_directory(folder / "data");
    fs::create_directory(folder / "synced");
    const fs::path target = folder / "synced" / "DataStore.json";
    const fs::path link = folder / "data" / "DataStore.json";
    writePlain(target, "old");
    chmod(target.c_str(), 0640);
    fs::create_symlink("../synced/DataStore.json", link);

    writeFileAtomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link)) << "the user's link stays";
    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entriesIn(folder / "data"), 1u);
    EXPECT_EQ(entriesIn(folder / "synced"), 1u) << "no temporary file stays behind";

    // A link whose target is gone gets the target back.
    fs::remove(target);
    writeFileAtomically(link, "again");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readWholeFile(target), "again");
    EXPECT_EQ(modeOf(target), 0600u);

    // Links in a circle are refused, and stay as they were.
    fs::create_symlink("b", folder / "a");
    fs::create_symlink("a", folder / "b");
    EXPECT_THROW(writeFileAtomically(folder / "a", "x"), std::system_error);
    EXPECT_TRUE(fs::is_symlink(folder / "a"));
}

TEST(PrivateFolderTest, CreatesMissingFoldersOwnerOnlyAndLeavesExistingOnes) {
    const testing::ScopedUmask umask(0277);  // would leave even the owner without access
    TempFolder root;
    chmod(root.path().c_str(), 0755);
    const fs::path coach = root / "data" / "Halvane" / "Tovira";
    EXPECT_FALSE(createPrivateFolders(coach));
    for (const fs::path& folder : {root / "data", root / "data" / "Halvane", coach})
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    EXPECT_EQ(modeOf(root.path()), 0755u) << "an existing folder keeps its mode";
    EXPECT_FALSE(createPrivateFolders(coach)) << "nothing to do the second time";

    writePlain(root / "file", "");
    EXPECT_EQ(createPrivateFolders(root / "file" / "below"),
              std::make_error_code(std::errc::not_a_directory));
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

TEST(AtomicFileTest, ReadWholeFileGivesNothingForMissingFoldersAndPipes) {
    TempFolder folder;
    EXPECT_EQ(readWholeFile(folder / "absent"), std::nullopt);
    EXPECT_EQ(readWholeFile(folder.path()), std::nullopt);
    // A named pipe with no writer is refused at once, not waited on.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(folder / "pipe"), std::nullopt);
    writePlain(folder / "empty", "");
    EXPECT_EQ(readWholeFile(folder / "empty"), "");
    const std::string large(300000, 'q');
    writePlain(folder / "large", large);
    EXPECT_EQ(readWholeFile(folder / "large"), large);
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
