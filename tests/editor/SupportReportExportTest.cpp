#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "editor/support/SupportReportExportModel.h"
#include "platform/files/AtomicFile.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::editor {
namespace {

using Model = SupportReportExportModel;

class SupportReportExportTest : public testing::QtEngineSession {
protected:
    SupportReportExportTest() {
        DataStore store;
        Shortcut shortcut;
        shortcut.id = 1;
        shortcut.name = "Secret Mail Sync";
        store.shortcuts.push_back(shortcut);
        startEngine(store);
    }

    std::unique_ptr<Model> make(bool handlesRequests) {
        return std::make_unique<Model>(
            Model::Dependencies{engine, defaults, notifications, panels, fileManager, loop,
                                [this] { return facts; }, handlesRequests});
    }
    std::string modeOf(const std::filesystem::path& file) const {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) return "missing";
        char text[8];
        std::snprintf(text, sizeof text, "%04o", info.st_mode & 07777);
        return text;
    }

    platform::SimFilePanels panels;
    platform::SimFileManager fileManager;
    SupportMachineFacts facts{"Debian GNU/Linux 12 (bookworm) 6.1.0", "x86_64", "de(nodeadkeys)",
                              true, true};
};

TEST_F(SupportReportExportTest, OnlyAButtonThatHandlesRequestsTakesAPendingRequestOnce) {
    struct Case {
        bool handles;
        bool flagged;
        bool opened;
        bool flagLeft;
    };
    const Case cases[] = {
        {false, true, false, true}, {true, true, true, false}, {true, false, false, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.handles << row.flagged);
        defaults.remove(Model::pendingKey);
        if (row.flagged) defaults.setValue(Model::pendingKey, true);
        const auto button = make(row.handles);
        button->appeared();
        notifications.post(Model::requestedNotification);
        EXPECT_EQ(button->sheetShown(), row.opened);
        EXPECT_EQ(defaults.boolValue(Model::pendingKey), row.flagLeft);
        // One request opens the sheet once: closing it and coming back finds nothing.
        button->dismiss();
        button->appeared();
        notifications.post(Model::requestedNotification);
        EXPECT_FALSE(button->sheetShown());
    }
}

TEST_F(SupportReportExportTest, ANotificationOpensTheSheetOfAButtonAlreadyOnScreen) {
    const auto button = make(true);
    button->appeared();
    EXPECT_FALSE(button->sheetShown());
    defaults.setValue(Model::pendingKey, true);
    notifications.post(Model::requestedNotification);
    EXPECT_TRUE(button->sheetShown());
    EXPECT_FALSE(defaults.value(Model::pendingKey).has_value());
}

TEST_F(SupportReportExportTest, TheSavedReportIsPrivateAndRecordsTheMachine) {
    const auto button = make(false);
    button->present();
    EXPECT_EQ(button->closeTitle(), "Cancel");
    button->saveReport();
    ASSERT_EQ(panels.requests().size(), 1u);
    EXPECT_EQ(panels.requests()[0].suggestedName, "Qivra-Support-Report.json");
    EXPECT_EQ(panels.requests()[0].title, "Save Support Report");
    EXPECT_EQ(panels.requests()[0].kind, platform::FilePanelKind::SaveFile);
    const auto file = root.path() / "report.json";
    ASSERT_TRUE(panels.choose(file));

    EXPECT_EQ(modeOf(file), "0600");
    EXPECT_EQ(button->exportedPath().toStdString(), file.string());
    EXPECT_EQ(button->closeTitle(), "Done");
    const auto report = nlohmann::json::parse(*platform::readWholeFile(file));
    const auto& environment = report["environment"];
    EXPECT_EQ(environment.size(), 9u);
    EXPECT_EQ(environment["os"], facts.os);
    EXPECT_EQ(environment["architecture"], "x86_64");
    EXPECT_EQ(environment["keyboardLayoutID"], "de(nodeadkeys)");
    EXPECT_EQ(environment["accessibilityGranted"], "true");
    EXPECT_EQ(environment["capsLockOn"], "true");
    EXPECT_EQ(environment["engineRunning"], *engine->isRunning ? "true" : "false");
    EXPECT_EQ(environment["keyboardMonitoring"], engine->hotkeyMonitoringDetail());
    EXPECT_EQ(environment["appBuild"], "unknown");
    EXPECT_EQ(report["includesShortcutContents"], false);
    EXPECT_EQ(platform::readWholeFile(file)->find("Secret Mail Sync"), std::string::npos);

    // An existing file readable by others is replaced by a private one.
    ::chmod(file.c_str(), 0644);
    button->setIncludeContents(true);
    button->writeReport(file);
    EXPECT_EQ(modeOf(file), "0600");
    EXPECT_NE(platform::readWholeFile(file)->find("Secret Mail Sync"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(*platform::readWholeFile(file))["includesShortcutContents"],
              true);
}

// The save panel starts in the user's Documents folder, or at home when
// there is none.
TEST_F(SupportReportExportTest, TheSavePanelStartsInDocumentsElseAtHome) {
    const auto home = root.path() / "home";
    std::filesystem::create_directories(home / "Documents");
    const std::string kept = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    const auto button = make(false);
    button->saveReport();
    std::filesystem::remove(home / "Documents");
    button->saveReport();
    setenv("HOME", kept.c_str(), 1);
    ASSERT_EQ(panels.requests().size(), 2u);
    EXPECT_EQ(panels.requests()[0].startFolder, home / "Documents");
    EXPECT_EQ(panels.requests()[1].startFolder, home);
}

TEST_F(SupportReportExportTest, AFailureKeepsTheEarlierFileAndASecondSaveClearsTheError) {
    const auto button = make(false);
    button->present();
    const auto good = root.path() / "first.json";
    button->writeReport(good);
    button->writeReport(root.path() / "no such folder" / "report.json");
    EXPECT_FALSE(button->exportError().isEmpty());
    EXPECT_EQ(button->exportedPath().toStdString(), good.string()) << "both rows show";

    const auto second = root.path() / "second.json";
    button->writeReport(second);
    EXPECT_TRUE(button->exportError().isEmpty());
    EXPECT_EQ(button->exportedPath().toStdString(), second.string());

    // A cancelled panel changes nothing; a new sheet starts afresh.
    button->saveReport();
    ASSERT_TRUE(panels.cancel());
    EXPECT_EQ(button->exportedPath().toStdString(), second.string());
    button->present();
    EXPECT_TRUE(button->exportedPath().isEmpty());
    EXPECT_FALSE(button->includeContents());
}

TEST_F(SupportReportExportTest, ShowInFileManagerRevealsTheFileOrSaysItCouldNot) {
    const auto button = make(false);
    button->present();
    const auto file = root.path() / "report.json";
    button->writeReport(file);
    button->showInFileManager();
    EXPECT_EQ(fileManager.revealed(), std::vector<std::filesystem::path>{file});
    fileManager.refuse(true);
    button->showInFileManager();
    EXPECT_EQ(button->exportError(), "The file manager could not be opened to show the report.");
}

}  // namespace
}  // namespace qivra::editor
