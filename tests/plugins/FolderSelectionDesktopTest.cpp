#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtFileManager.h"
#include "plugins/files-system/finder/FolderPlugin.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using testing::waitUntil;

constexpr const char* filesID = "org.example.Files";

// Keeps the titles of every menu it is asked to show; chooses nothing.
class RecordingMenus final : public platform::PopupMenuPresenter {
public:
    void show(const std::vector<platform::PopupMenuItem>& items) override {
        std::vector<std::string> titles;
        for (const auto& item : items)
            titles.push_back(item.separator ? "-" : item.title);
        std::lock_guard lock(mutex_);
        shown_.push_back(std::move(titles));
    }
    std::vector<std::vector<std::string>> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<std::string>> shown_;
};

// The selection menu on a real X11 desktop whose file manager (a stand-in
// Qt application with a list view of a folder) takes no script: the folder
// comes from the items it holds selected, read over the AT-SPI bus.
class FolderSelectionDesktopTest : public ::testing::Test {
protected:
    FolderSelectionDesktopTest() {
        fs::create_directories(folder / "Projects/Alpha");
        fs::create_directories(folder / "Projects/Beta");
        std::ofstream(folder / "Projects/Alpha/notes.txt") << "x";
        std::ofstream(folder / "Projects/readme.txt") << "x";
        fs::create_directories(folder / "data/applications");
        // The items to select come as the launch's files.
        std::ofstream(entry()) << "[Desktop Entry]\nType=Application\nName=Files\n"
                               << "StartupWMClass=qivra-test-file-list\nExec=env "
                               << "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "
                               << qivra::testing::inBuildTree(QIVRA_TEST_FILE_LIST).string()
                               << " \"" << (folder / "Projects").string() << "\" %F\n";
        waitUntil([&] { return workspace.status().usable(); });
    }
    ~FolderSelectionDesktopTest() override {
        for (const auto& application : workspace.runningApplications())
            if (application.bundleIdentifier == filesID) kill(application.pid, SIGKILL);
    }

    platform::Environment environment() const {
        return testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                         {"HOME", folder.path().string()},
                                         {"XDG_DATA_HOME", (folder / "data").string()},
                                         {"XDG_DATA_DIRS", (folder / "none").string()}});
    }
    fs::path entry() const {
        return folder / "data/applications" / (std::string(filesID) + ".desktop");
    }
    // Starts the file manager on "Projects" with the entries `selected`
    // selected and waits until its window is on the bus.
    void startFiles(const std::vector<std::string>& selected) {
        std::vector<std::string> paths;
        for (const auto& name : selected)
            paths.push_back((folder / "Projects" / name).string());
        const std::int32_t pid = workspace.openApplication(entry().string(), paths).value_or(0);
        std::optional<std::string> identifier;
        ASSERT_TRUE(waitUntil([&] {
            const auto started = workspace.application(pid);
            if (started) identifier = started->bundleIdentifier;
            return identifier == filesID;
        })) << identifier.value_or("(not listed)");
        ASSERT_TRUE(waitUntil([&] {
            const auto windows =
                accessibility.attribute(accessibility.applicationElement(pid), "AXWindows");
            const auto* list = std::get_if<platform::AXElementList>(&windows);
            return list && !list->empty();
        }));
    }
    PluginResult runSelection() {
        return testing::runBesideQtLoop([&] {
            return plugin.execute({{"subAction", AnyCodable("selection")}}, {});
        });
    }

    const testing::Openbox openbox;
    testing::AccessibilityBus bus;
    testing::QtTestApp<QApplication> app;
    testing::TempFolder folder;
    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace{"qivra-pro", environment()};
    platform::AtspiAccessibility accessibility{&workspace};
    platform::QtFileManager fileManager{filesID};
    platform::LinuxScriptHost scripts{"/nonexistent", &fileManager};
    RecordingMenus menus;
    FolderPlugin plugin{loop,          scripts, &fileManager, workspace,
                        accessibility, &menus,  folder.path()};
};

TEST_F(FolderSelectionDesktopTest, WithNothingSelectedTheHonestTextStays) {
    ASSERT_TRUE(bus.ready());
    startFiles({});
    EXPECT_EQ(runSelection().failureMessage(),
              "No folder is selected. Open a file manager window (or select a folder) and try "
              "again.");
    EXPECT_TRUE(menus.shown().empty());
}

TEST_F(FolderSelectionDesktopTest, ShowsTheMenuOfTheFolderSelectedInTheFileManager) {
    ASSERT_TRUE(bus.ready());
    startFiles({"Alpha"});
    EXPECT_TRUE(runSelection().isSuccess());
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0],
              (std::vector<std::string>{"Show in File Manager", "-", "notes.txt"}));
}

TEST_F(FolderSelectionDesktopTest, ASelectedFileShowsTheFolderHoldingIt) {
    ASSERT_TRUE(bus.ready());
    startFiles({"readme.txt"});
    EXPECT_TRUE(runSelection().isSuccess());
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0], (std::vector<std::string>{"Show in File Manager", "-", "Alpha",
                                                          "Beta", "readme.txt"}));
}

}  // namespace
}  // namespace qivra::plugins
