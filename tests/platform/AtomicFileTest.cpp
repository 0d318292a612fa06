#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    testing::TempFolder folder;
    const auto file = folder / "settings.json";
    writeFileAtomically(file, "first");
    writeFileAtomically(file, "second, longer");
    EXPECT_EQ(contentsOf(file), "second, longer");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicFile, AFailedWriteThrowsAndKeepsTheOldFile) {
    testing::TempFolder folder;
    EXPECT_THROW(writeFileAtomically(folder / "missing" / "f.json", "x"), std::runtime_error);
    // A folder where the file should be: the rename fails, the folder stays.
    std::filesystem::create_directories(folder / "taken" / "inside");
    EXPECT_THROW(writeFileAtomically(folder / "taken", "x"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken" / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace qivra::platform
