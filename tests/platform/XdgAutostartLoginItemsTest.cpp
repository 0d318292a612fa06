#include "platform/linux/XdgAutostartLoginItems.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/linux/DesktopEntries.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;

std::string entryTemplate() {
    return readWholeFile(testing::inSourceTree(QIVRA_DESKTOP_ENTRY)).value_or("");
}

// What desktop-file-validate says of `file`: empty when it is valid.
std::string validation(const fs::path& file) {
    std::string output;
    FILE* pipe = popen(("desktop-file-validate '" + file.string() + "' 2>&1").c_str(), "r");
    if (!pipe) return "could not run desktop-file-validate";
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return pclose(pipe) == 0 ? output : "failed: " + output;
}

TEST(XdgAutostartLoginItems, RegisteringWritesAPrivateEntryThatStartsTheProgram) {
    testing::TempFolder home;
    const fs::path folder = home.path() / "config" / "autostart";
    XdgAutostartLoginItems items(folder, entryTemplate(), "/usr/bin/qivra-pro");
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(items.registerItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);

    struct stat info {};
    ASSERT_EQ(::stat(items.entryFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(validation(items.entryFile()), "");
    const auto entry = desktopEntryAt(items.entryFile(), {});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->executable, "/usr/bin/qivra-pro");

    EXPECT_EQ(items.unregisterItem(), std::nullopt);
    EXPECT_FALSE(fs::exists(items.entryFile()));
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(items.unregisterItem(), std::nullopt) << "nothing to remove is no failure";
}

TEST(XdgAutostartLoginItems, AnEntrySwitchedOffOrHiddenCountsAsNotRegistered) {
    testing::TempFolder home;
    XdgAutostartLoginItems items(home.path(), entryTemplate(), "/usr/bin/qivra-pro");
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Qivra Pro\nExec=qivra-pro\n";
    const std::vector<std::pair<std::string, LoginItemStatus>> cases{
        {entry, LoginItemStatus::enabled},
        {entry + "Hidden=true\n", LoginItemStatus::notRegistered},
        {entry + "Hidden=false\n", LoginItemStatus::enabled},
        {entry + "X-GNOME-Autostart-enabled=false\n", LoginItemStatus::notRegistered},
        {entry + "X-GNOME-Autostart-enabled=true\n", LoginItemStatus::enabled},
        {"[Desktop Entry]\nType=Link\nName=Qivra Pro\n", LoginItemStatus::notRegistered},
        {"not an entry at all", LoginItemStatus::notRegistered},
    };
    for (const auto& [text, status] : cases) {
        std::ofstream(items.entryFile()) << text;
        EXPECT_EQ(items.status(), status) << text;
    }
}

TEST(XdgAutostartLoginItems, AFolderThatCannotBeMadeFailsWithItsReasonAndLeavesNothing) {
    testing::TempFolder home;
    // A file where the configuration folder should be: no user, root
    // included, can make the autostart folder below it.
    std::ofstream(home.path() / "config") << "a file";
    XdgAutostartLoginItems items(home.path() / "config" / "autostart", entryTemplate(),
                                 "/usr/bin/qivra-pro");
    const auto failure = items.registerItem();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("Not a directory"), std::string::npos) << *failure;
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(readWholeFile(home.path() / "config"), "a file");
}

TEST(DesktopEntries, ExecWordsComeBackAsTheSameArgumentOrAreRefused) {
    const std::vector<std::string> carried{
        "/usr/bin/qivra-pro",          "/opt/My Apps/qivra-pro",
        "/home/a\"b/qivra-pro",        "/home/$HOME/`id`/qivra-pro",
        "/home/back\\slash/qivra-pro", "/home/it's;rm -rf ~/qivra-pro",
        "/home/ümlaut/qivra-pro",
    };
    for (const auto& path : carried) {
        const auto word = execWord(path);
        ASSERT_TRUE(word) << path;
        const std::string text =
            "[Desktop Entry]\nType=Application\nName=Q\nExec=" + *word + " %u\n";
        const auto entry = parseDesktopEntry(text, "q", "/tmp/q.desktop");
        ASSERT_TRUE(entry) << path;
        EXPECT_EQ(entry->executable, path) << *word;
    }
    for (const std::string refused :
         {"", "/home/100%/qivra-pro", "/home/a\nExec=evil/q", "/home/tab\there/q"}) {
        EXPECT_EQ(execWord(refused), std::nullopt) << refused;
    }
    testing::TempFolder home;
    XdgAutostartLoginItems items(home.path(), "Exec=@QIVRA_PRO@\n", "/home/100%/qivra-pro");
    EXPECT_TRUE(items.registerItem());
    EXPECT_FALSE(fs::exists(items.entryFile())) << "nothing written for a path it cannot carry";
}

}  // namespace
}  // namespace qivra::platform
