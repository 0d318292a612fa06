#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <nlohmann/json.hpp>

#include "editor/support/SupportReportExportModel.h"
#include "platform/files/AtomicFile.h"
#include "platform/qt/QuickFilePanels.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "tests/editor/QmlWindows.h"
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

// The save panel is a save panel with the report's name, starting where
// the folder seam says (the user's Documents folder, else home) at the
// moment it opens.
TEST_F(SupportReportExportTest, TheSavePanelSavesTheNamedReportFromTheFolderOfTheMoment) {
    auto dependencies = Model::Dependencies{engine,      defaults, notifications,           panels,
                                            fileManager, loop,     [this] { return facts; }};
    std::filesystem::path documents = root.path() / "Documents";
    dependencies.saveFolder = [&documents] { return documents; };
    Model button(std::move(dependencies));
    button.present();
    button.saveReport();
    documents = root.path();
    button.saveReport();
    ASSERT_EQ(panels.requests().size(), 2u);
    for (const auto& request : panels.requests()) {
        EXPECT_EQ(request.kind, platform::FilePanelKind::SaveFile);
        EXPECT_EQ(request.suggestedName, "Qivra-Support-Report.json");
        EXPECT_EQ(request.nameFilters, std::vector<std::string>{"JSON (*.json)"});
    }
    EXPECT_EQ(panels.requests()[0].startFolder, root.path() / "Documents");
    EXPECT_EQ(panels.requests()[1].startFolder, root.path());

    // Without a folder the panel starts where it likes.
    make(false)->saveReport();
    ASSERT_EQ(panels.requests().size(), 3u);
    EXPECT_EQ(panels.requests()[2].startFolder, std::nullopt);
}

// The visible buttons' texts in `window`, its popups' included.
QStringList shownButtonTexts(QQuickWindow& window) {
    QStringList texts;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->inherits("QQuickAbstractButton")) texts.append(item->property("text").toString());
        for (auto* child : item->childItems())
            walk(child);
    };
    walk(window.contentItem());
    return texts;
}

// The dialog is a window of its own over the window that holds the button,
// and "Save Report…" shows a save panel there (not in that window) that
// starts in the folder given, proposes the report's name and saves with
// "Save"; accepting it writes the report.
TEST_F(SupportReportExportTest, TheDialogIsAWindowOfItsOwnWithASavePanel) {
    platform::QuickFilePanels quickPanels;
    const auto documents = root.path() / "Documents";
    std::filesystem::create_directories(documents);
    auto dependencies = Model::Dependencies{
        engine, defaults, notifications, quickPanels, fileManager, loop, [this] { return facts; }};
    dependencies.saveFolder = [documents] { return documents; };
    Model report(std::move(dependencies));
    testing::QmlWindows qml;
    qml.context().setContextProperty("report", &report);
    qml.context().setContextProperty("quickPanels", &quickPanels);
    auto* owner = qml.load("SupportReportHarness.qml");
    ASSERT_NE(owner, nullptr) << qml.warnings().join("\n").toStdString();

    report.present();
    testing::QmlWindows::settle();
    auto* dialog = testing::QmlWindows::shownWindow("supportReportSheet");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog, owner);
    EXPECT_EQ(dialog->transientParent(), owner);
    EXPECT_EQ(dialog->modality(), Qt::WindowModal);
    EXPECT_EQ(dialog->title(), "Export Support Report");
    EXPECT_EQ(testing::QmlWindows::findItem(owner->contentItem(), "saveReport"), nullptr);
    testing::QmlWindows::screenshot(*dialog, "support-report-dialog");
    const QSize reportSize = dialog->size();

    report.saveReport();
    testing::QmlWindows::settle();
    const auto fileDialogOf = [](QQuickItem* panelHost) {
        return panelHost ? panelHost->findChild<QObject*>("fileDialog") : nullptr;
    };
    auto* shown =
        fileDialogOf(testing::QmlWindows::findItem(dialog->contentItem(), "reportPanels"));
    auto* ownerDialog =
        fileDialogOf(testing::QmlWindows::findItem(owner->contentItem(), "ownerPanels"));
    ASSERT_TRUE(shown && ownerDialog);
    EXPECT_TRUE(shown->property("visible").toBool());
    EXPECT_FALSE(ownerDialog->property("visible").toBool()) << "one panel, in the dialog";
    EXPECT_EQ(shown->property("title").toString(), "Save Support Report");
    EXPECT_EQ(shown->property("currentFolder").toUrl(),
              QUrl::fromLocalFile(QString::fromStdString(documents.string())));
    EXPECT_EQ(shown->property("selectedFile").toUrl(),
              QUrl::fromLocalFile(
                  QString::fromStdString((documents / "Qivra-Support-Report.json").string())));
    const QStringList buttons = shownButtonTexts(*dialog);
    EXPECT_TRUE(buttons.contains("Save")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Open")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(dialog->width() >= 600 && dialog->height() >= 400) << "the window holds the panel";
    testing::QmlWindows::screenshot(*dialog, "support-report-save-panel");

    QMetaObject::invokeMethod(shown, "accept");
    testing::QmlWindows::settle();
    EXPECT_EQ(modeOf(documents / "Qivra-Support-Report.json"), "0600");
    EXPECT_EQ(report.closeTitle(), "Done");
    EXPECT_EQ(dialog->width(), reportSize.width()) << "back to the report's width";
    EXPECT_GT(dialog->height(), reportSize.height()) << "with the saved report's row";
    testing::QmlWindows::screenshot(*dialog, "support-report-saved");

    report.dismiss();
    testing::QmlWindows::settle();
    EXPECT_EQ(testing::QmlWindows::shownWindow("supportReportSheet"), nullptr);
    // Closed, it leaves the panels to the window that holds the button.
    quickPanels.present({.kind = platform::FilePanelKind::OpenFile}, {});
    testing::QmlWindows::settle();
    EXPECT_TRUE(ownerDialog->property("visible").toBool());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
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
