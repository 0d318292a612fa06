#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/RunToken.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

using testing::commandOutput;

// The qivra-pro processes whose data lives below `home`.
int copiesOf(const fs::path& home) {
    const std::string marker = "XDG_DATA_HOME=" + (home / "data").string();
    int copies = 0;
    for (const auto& process : fs::directory_iterator("/proc")) {
        if (platform::readWholeFile(process.path() / "comm").value_or("") != "qivra-pro\n")
            continue;
        const auto environment = platform::readWholeFile(process.path() / "environ").value_or("");
        if (environment.find(marker + '\0') != std::string::npos) ++copies;
    }
    return copies;
}

// A web page's link reaches the running copy through the desktop's URL
// handler: xdg-open starts `qivra-pro <link>` from its desktop entry, which
// hands the link over and ends.
TEST(QivraProLink, XdgOpenRunsTheNamedShortcutInTheRunningCopy) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    DataStore store = testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "mail ✓", false);
    store.shortcuts[0].name = "Check Mail";
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    const std::string token = testing::storedRunToken();
    ASSERT_FALSE(token.empty());

    // The product's own desktop entry, the user's default for qivra: links.
    const auto entryTemplate =
        platform::readWholeFile(testing::inSourceTree(QIVRA_DESKTOP_ENTRY)).value_or("");
    std::string entry = entryTemplate;
    entry.replace(entry.find("@QIVRA_PRO@"), 11, testing::inBuildTree(QIVRA_PRO).string());
    std::ofstream(home / "data/applications/qivra-pro.desktop") << entry;
    fs::create_directories(home / "config");
    std::ofstream(home / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/qivra=qivra-pro.desktop\n";

    const std::string environment = "XDG_DATA_HOME='" + (home / "data").string() +
                                    "' XDG_CONFIG_HOME='" + (home / "config").string() +
                                    "' XDG_DATA_DIRS=/nonexistent XDG_CURRENT_DESKTOP= ";
    EXPECT_EQ(commandOutput(environment + "xdg-mime query default x-scheme-handler/qivra"),
              "qivra-pro.desktop\n");
    EXPECT_EQ(commandOutput(environment + "xdg-open 'qivra://run?name=mail&token=" + token +
                            "'; echo \"exit $?\""),
              "exit 0\n");
    EXPECT_EQ(desktop.textOnce("mail ✓"), "mail ✓");
    EXPECT_EQ(copiesOf(home.path()), 1);
    EXPECT_TRUE(app->process().running());
}

}  // namespace
}  // namespace qivra
