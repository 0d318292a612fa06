#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/linux/DesktopSettingsOpener.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtFileManager.h"
#include "plugins/files-system/finder/FinderWindowPlugin.h"
#include "plugins/files-system/printing/PrintPlugin.h"
#include "plugins/files-system/settings-panes/PreferencePlugin.h"
#include "tests/support/FakeFileManager.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using App = testing::QtTestApp<QCoreApplication>;

// Runs `work` on a thread of its own, as the engine's workers do, while the
// main thread serves Qt's loop.
PluginResult onWorker(const std::function<PluginResult()>& work) {
    std::optional<PluginResult> result;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        result = work();
        done = true;
    });
    App::spinUntil([&] { return done.load(); });
    worker.join();
    return *result;
}

// A tool that appends its arguments (one line, "|" after each) to
// calls.txt and prints `output`.
void recordingTool(const fs::path& folder, const std::string& name, const std::string& output) {
    const fs::path tool = folder / name;
    std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done >> \""
                        << (folder / "calls.txt").string() << "\"\necho >> \""
                        << (folder / "calls.txt").string() << "\"\nprintf '" << output << "'\n";
    fs::permissions(tool, fs::perms::owner_all);
}

std::string readText(const fs::path& file) {
    return platform::readWholeFile(file).value_or("");
}

class FolderSettingsPrintDesktopTest : public ::testing::Test {
protected:
    testing::TempFolder home;
    App app;
    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace;
};

TEST_F(FolderSettingsPrintDesktopTest, ShowFolderReachesTheFileManagerOverTheBus) {
    testing::FakeFileManager fileManagerService;
    platform::QtFileManager fileManager;
    platform::LinuxScriptHost scripts("/nonexistent", &fileManager);
    FinderWindowPlugin plugin(loop, scripts, &fileManager, workspace, home.path());
    const fs::path folder = home / "Shared Files/x y";
    fs::create_directories(folder);
    const auto shown = onWorker([&] {
        return plugin.execute({{"path", AnyCodable("~/Shared Files/x y")}}, {});
    });
    EXPECT_EQ(shown.output(), "The file manager now shows " + folder.string() + "\n(front window)");
    App::spinUntil([&] { return fileManagerService.calls.size() == 1; });
    EXPECT_EQ(fileManagerService.calls[0],
              "ShowFolders file://" + home.path().string() + "/Shared%20Files/x%20y");
    // A view the file manager cannot be told: the folder is still shown, and
    // the note says why the view was skipped.
    const auto listed = onWorker([&] {
        return plugin.execute({{"path", AnyCodable(folder.string())}, {"viewType", AnyCodable(1)}},
                              {});
    });
    EXPECT_EQ(
        listed.output(),
        "The file manager now shows " + folder.string() +
            ".\nThe view and window options were skipped because the file manager reported: " +
            platform::LinuxScriptHost::noWindowOptions);
    App::spinUntil([&] { return fileManagerService.calls.size() == 2; });
    EXPECT_EQ(fileManagerService.calls[1], fileManagerService.calls[0]);
}

TEST_F(FolderSettingsPrintDesktopTest, PanesOpenInTheDesktopsSettingsProgram) {
    testing::TempFolder tools;
    recordingTool(tools.path(), "gnome-control-center", "");
    const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (tools.path().string() + ":/usr/bin:/bin").c_str(), 1);
    platform::DesktopSettingsOpener settings(
        [](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_CURRENT_DESKTOP") return std::string("GNOME");
            return std::nullopt;
        });
    PreferencePlugin plugin(loop, settings, workspace, nullptr, home.path());
    const auto opened = onWorker([&] {
        return plugin.execute({{"paneName", AnyCodable("wi fi")}}, {});
    });
    EXPECT_EQ(opened.output(), "Opened Wi-Fi in Settings.");
    App::spinUntil([&] { return readText(tools / "calls.txt") == "wifi|\n"; });
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(FolderSettingsPrintDesktopTest, PrintsThroughTheCupsToolsWithAbsolutePaths) {
    testing::TempFolder tools;
    recordingTool(tools.path(), "lpstat", "Office\\nHome\\n");
    recordingTool(tools.path(), "lpr", "");
    recordingTool(tools.path(), "lpoptions", "");
    fs::create_directories(home / "Docs");
    for (const char* name : {"-r.pdf", "b.txt"})
        std::ofstream(home / "Docs" / name) << "x";
    const platform::PosixProcessRunner processes;
    platform::LinuxScriptHost scripts;
    PrintPlugin plugin(loop, processes, scripts, nullptr, home.path(), tools.path());
    const auto printed = onWorker([&] {
        return plugin.execute({{"subAction", AnyCodable("folder")},
                               {"folderPath", AnyCodable("Docs")},
                               {"printerName", AnyCodable("office")}},
                              {});
    });
    EXPECT_EQ(printed.output(), "Sent 2 documents to the printer. Printer: Office.");
    const std::string calls = readText(tools / "calls.txt");
    const std::string docs = (home / "Docs").string();
    EXPECT_NE(calls.find("-P|Office|" + docs + "/-r.pdf|\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("-P|Office|" + docs + "/b.txt|\n"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("lpoptions"), std::string::npos);
    const auto chosen = onWorker([&] {
        return plugin.execute({{"printerName", AnyCodable("HOME")}}, {});
    });
    EXPECT_EQ(chosen.output(), "The default printer is now “Home”.");
    EXPECT_NE(readText(tools / "calls.txt").find("-d|Home|\n"), std::string::npos);
}

}  // namespace
}  // namespace qivra::plugins
