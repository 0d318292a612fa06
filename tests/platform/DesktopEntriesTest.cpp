#include "platform/linux/DesktopEntries.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

DesktopEntry withExec(std::string exec) {
    return {"org.example.Viewer",
            "/usr/share/applications/org.example.Viewer.desktop",
            "Viewer",
            std::move(exec),
            {},
            "viewer-icon",
            {}};
}

using Arguments = std::vector<std::string>;

TEST(DesktopEntries, SplitsExecIntoArgumentsWithTheirFieldCodes) {
    const Arguments two{"/tmp/a b.txt", "file:///tmp/c%20d.txt"};
    const std::vector<std::tuple<std::string, Arguments, std::optional<Arguments>>> cases = {
        {"viewer %U", two, Arguments{"viewer", "/tmp/a b.txt", "file:///tmp/c%20d.txt"}},
        {"viewer %F", two, Arguments{"viewer", "/tmp/a b.txt", "/tmp/c d.txt"}},
        {"viewer %f", two, Arguments{"viewer", "/tmp/a b.txt"}},
        {"viewer --open=%u", two, Arguments{"viewer", "--open=/tmp/a b.txt"}},
        {"viewer %u", {}, Arguments{"viewer"}},
        {"viewer %i %c %k 100%%",
         {},
         Arguments{"viewer", "--icon", "viewer-icon", "Viewer",
                   "/usr/share/applications/org.example.Viewer.desktop", "100%"}},
        {"\"/opt/My Viewer/bin/viewer\" --title \"say \\\"hi\\\" $HOME\"",
         {},
         Arguments{"/opt/My Viewer/bin/viewer", "--title", "say \"hi\" $HOME"}},
        // Shell characters are plain text: nothing here reaches a shell.
        {"viewer ;rm -rf ~ | cat `id`",
         {},
         Arguments{"viewer", ";rm", "-rf", "~", "|", "cat", "`id`"}},
        {"viewer %d %D %n %N %v %m", {}, Arguments{"viewer"}},
        {"viewer \"unclosed", {}, std::nullopt},
        {"viewer %x", {}, std::nullopt},
        {"viewer 50%", {}, std::nullopt},
        {"%f", {}, std::nullopt},
        {"", {}, std::nullopt},
        {"  ", {}, std::nullopt},
    };
    for (const auto& [exec, targets, expected] : cases)
        EXPECT_EQ(execArguments(withExec(exec), targets), expected) << exec;
}

TEST(DesktopEntries, ReadsAnEntryFileWithItsIdFromItsFolder) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "apps/sub");
    std::ofstream(folder / "apps/sub/viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\\s--new %U\nIcon=vw\n";
    const auto entry = desktopEntryAt(folder / "apps/sub/viewer.desktop", {folder / "apps"});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, "sub-viewer");
    EXPECT_EQ(entry->icon, "vw");
    EXPECT_EQ(execArguments(*entry, {}), (Arguments{"viewer", "--new"}));
    EXPECT_EQ(desktopEntryAt(folder / "apps/sub/viewer.desktop", {})->id, "viewer");
    EXPECT_FALSE(desktopEntryAt(folder / "apps/none.desktop", {folder / "apps"}));
}

TEST(DesktopEntries, RefusesOversizedEntriesAndFilesThatAreNotFiles) {
    testing::TempFolder folder;
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Big\nExec=big\n";
    std::ofstream(folder / "fits.desktop")
        << entry << "#" << std::string(maxDesktopEntryBytes - entry.size() - 2, 'x') << "\n";
    std::ofstream(folder / "big.desktop")
        << entry << "#" << std::string(maxDesktopEntryBytes, 'x') << "\n";
    EXPECT_TRUE(desktopEntryAt(folder / "fits.desktop", {}));
    EXPECT_FALSE(desktopEntryAt(folder / "big.desktop", {}));
    // A pipe with no writer would hold a plain open forever.
    ASSERT_EQ(mkfifo((folder / "pipe.desktop").c_str(), 0600), 0);
    EXPECT_FALSE(desktopEntryAt(folder / "pipe.desktop", {}));
}

}  // namespace
}  // namespace qivra::platform
