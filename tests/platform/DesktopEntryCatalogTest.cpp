#include "platform/linux/DesktopEntryCatalog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/FakeEnvironment.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;
using testing::QtTestApp;

void writeEntry(const fs::path& file, const std::string& name) {
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << name
                        << "\n";
}

// A user without ~/.local/share/applications: the catalog waits for it to
// appear, and work elsewhere in the data folder is no news to it.
TEST(DesktopEntryCatalog, AwaitsAMissingApplicationsFolderWithoutWatchingItsNeighbours) {
    QtTestApp<QCoreApplication> app;
    testing::TempFolder root;
    const auto home = root.path() / "share", system = root.path() / "system";
    fs::create_directories(home / "Steam/steamapps/common");
    fs::create_directories(system / "applications");
    writeEntry(system / "applications/org.example.Viewer.desktop", "Viewer");
    DesktopEntryCatalog catalog(testing::fakeEnvironment(
        {{"XDG_DATA_HOME", home.string()}, {"XDG_DATA_DIRS", system.string()}}));
    const auto first = catalog.entries();
    ASSERT_EQ(first->size(), 1u);

    std::ofstream(home / "Steam/steamapps/common/game.bin") << "x";
    testing::runQtLoopFor(std::chrono::milliseconds(300));
    EXPECT_EQ(catalog.entries(), first) << "read again after a change beside its folders";

    fs::create_directories(home / "applications");
    testing::runQtLoopFor(std::chrono::milliseconds(300));
    writeEntry(home / "applications/org.example.Editor.desktop", "Editor");
    QtTestApp<QCoreApplication>::spinUntil([&] { return catalog.entries()->size() == 2; });
}

}  // namespace
}  // namespace qivra::platform
