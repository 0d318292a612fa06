#include "app/DataFolderCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace qivra::app {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderCheckTest, SaysNothingWhileEveryFolderTakesFiles) {
    testing::TempFolder root;
    const auto paths = platform::AppPaths::rootedAt(root.path());
    const auto alert = dataFolderAlert(paths);
    EXPECT_FALSE(alert.has_value()) << alert->text;
    for (const auto& folder : {paths.localDataFolder(), paths.settingsFolder(), paths.logFolder()})
        EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder)) << folder;
}

// Only the folder that takes no file is named, with its cause.
TEST(DataFolderCheckTest, NamesTheFolderThatTakesNoFileAndWhy) {
    testing::TempFolder root;
    const auto paths = platform::AppPaths::rootedAt(root.path());
    fs::create_directories(paths.settingsFolder().parent_path());
    std::ofstream(paths.settingsFolder()) << "in the way";
    const auto alert = dataFolderAlert(paths);
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Qivra Pro Cannot Save Its Data");
    EXPECT_EQ(alert->style, platform::AlertStyle::Warning);
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(
        alert->text.substr(0, alert->text.find("\n\n")),
        "Nothing can be written in " + paths.settingsFolder().string() + ": Not a directory.");
}

}  // namespace
}  // namespace qivra::app
