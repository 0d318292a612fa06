#include "platform/linux/DesktopEntries.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// What GIO makes of an entry's text: which entries are applications at all,
// which the desktop shows, and the program each starts.
TEST(DesktopEntries, ReadsEntriesAsGioDoes) {
    const std::string app = "[Desktop Entry]\nType=Application\nName=Viewer\n";
    const struct {
        std::string text;
        std::optional<std::string> executable;  // nullopt: no application
        bool shown = true;
    } cases[] = {
        {app + "Exec=viewer %U\n", "viewer"},
        {app + "Exec=\"/opt/My Viewer/bin/viewer\" --new\n", "/opt/My Viewer/bin/viewer"},
        {app + "Exec=viewer\nNoDisplay=true\n", "viewer", false},
        {app + "Exec=viewer\nOnlyShowIn=NoSuchDesktop;\n", "viewer", false},
        {app + "Exec=viewer\nNotShowIn=NoSuchDesktop;\n", "viewer"},
        {app + "Exec=viewer\nTryExec=sh\n", "viewer"},
        {app + "Exec=viewer\nTryExec=/nonexistent/viewer\n", std::nullopt},
        {app + "Exec=viewer\nHidden=true\n", std::nullopt},
        {app, std::nullopt},
        {app + "Exec=\"unclosed\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\nExec=viewer\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n", std::nullopt},
        {"[Other]\nA=b\n[Desktop Entry]\nType=Application\nName=V\nExec=v\n", std::nullopt},
        {"not an entry", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto entry = parseDesktopEntry(c.text, "viewer", "/tmp/viewer.desktop");
        ASSERT_EQ(entry.has_value(), c.executable.has_value()) << c.text;
        if (!entry) continue;
        EXPECT_EQ(entry->executable, *c.executable) << c.text;
        EXPECT_EQ(entry->shown, c.shown) << c.text;
        EXPECT_EQ(entry->name, "Viewer");
    }
}

// A German user sees the German name; one whose language the entry lacks,
// the plain one.
TEST(DesktopEntries, NamesEntriesInTheUsersLanguage) {
    const std::string text =
        "[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\nExec=viewer\n";
    const char* before = std::getenv("LANGUAGE");
    const std::string kept = before ? before : "";
    for (const auto& [language, name] : {std::pair{"de", "Betrachter"}, {"fr", "Viewer"}}) {
        setenv("LANGUAGE", language, 1);
        EXPECT_EQ(parseDesktopEntry(text, "viewer", "/tmp/viewer.desktop")->name, name) << language;
    }
    if (before)
        setenv("LANGUAGE", kept.c_str(), 1);
    else
        unsetenv("LANGUAGE");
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
    EXPECT_EQ(entry->executable, "viewer");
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
