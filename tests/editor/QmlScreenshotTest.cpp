#include <gtest/gtest.h>

#include <QTest>

#include "editor/action-editors/ActionDataModel.h"
#include "editor/action-editors/BrowsePanels.h"
#include "editor/shell/AlertModel.h"
#include "editor/shell/EditingSheet.h"
#include "platform/sim/SimFilePanels.h"
#include "tests/editor/QmlWindows.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::editor {
namespace {

// The components and the stand-in form, rendered offscreen into the build
// tree's screenshots/ for a person to look at; loading them warns of nothing.
class QmlScreenshotTest : public testing::QtEngineSession {
protected:
    // The windows go first, before the objects they show.
    AlertModel alerts;
    SheetPresentation sheet;
    platform::SimFilePanels panels;
    BrowsePanels browser{panels, "/usr/share/applications"};
    std::unique_ptr<ActionDataModel> command;
    testing::QmlWindows qml;
};

TEST_F(QmlScreenshotTest, ComponentGalleryInItsStates) {
    qml.context().setContextProperty("alertModel", &alerts);
    qml.context().setContextProperty("sheetPresentation", &sheet);
    qml.context().setContextProperty("browserPanels", &browser);
    auto* window = qml.load("Gallery.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    EXPECT_EQ(window->title(), "Qivra Pro - Editor");
    EXPECT_EQ(window->minimumSize(), QSize(900, 600));
    EXPECT_EQ(window->size(), QSize(1100, 700));
    testing::QmlWindows::screenshot(*window, "editor-gallery");

    alerts.show({"Import Result",
                 "Import failed: <b>not markup</b> stays plain text.",
                 {"OK", "Show Details"},
                 platform::AlertStyle::Warning});
    testing::QmlWindows::screenshot(*window, "editor-gallery-alert");
    alerts.answer(0);

    sheet.present(QString("Context 5"), QPointF(100, 100), true);
    testing::QmlWindows::screenshot(*window, "editor-gallery-sheet");
    EXPECT_EQ(sheet.growths(), 0);
    sheet.dismiss();
    sheet.present(QString("Context 6"), QPointF(100, 100), false);
    testing::QmlWindows::settle();
    EXPECT_EQ(sheet.growths(), 1);

    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// Return presses the alert's default button and Escape its cancel button,
// whichever they are.
TEST_F(QmlScreenshotTest, TheAlertsKeysPressItsDefaultAndCancelButtons) {
    qml.context().setContextProperty("alertModel", &alerts);
    qml.context().setContextProperty("sheetPresentation", &sheet);
    qml.context().setContextProperty("browserPanels", &browser);
    auto* window = qml.load("Gallery.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    struct Case {
        Qt::Key key;
        int defaultButton;
        int cancelButton;
        int answer;
    };
    for (const auto& c : {Case{Qt::Key_Return, 0, 1, 0}, Case{Qt::Key_Escape, 0, 1, 1},
                          Case{Qt::Key_Return, 1, 2, 1}, Case{Qt::Key_Escape, 1, 2, 2},
                          Case{Qt::Key_Enter, 2, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.answer));
        std::optional<int> answered;
        platform::Alert alert{"Replace the file?", "", {"Replace", "Keep Both", "Cancel"}};
        alert.defaultButton = c.defaultButton;
        alert.cancelButton = c.cancelButton;
        alerts.show(alert, [&](int button) { answered = button; });
        testing::QmlWindows::settle();
        QTest::keyClick(window, c.key);
        testing::QmlWindows::settle();
        EXPECT_EQ(answered, c.answer);
        EXPECT_FALSE(alerts.visible());
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// A class without a form of its own gets the plain parameter form, which
// lists and edits every parameter.
TEST_F(QmlScreenshotTest, AClassWithoutItsFormGetsThePlainParameterForm) {
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Greeting"});
    store.linkAction({store.nextAction(),
                      "Greet",
                      "SomePluginOfTheFuture",
                      {{"subAction", "speak"}, {"text", "Hello"}, {"rate", 0.5}}},
                     shortcut);
    startEngine(store);
    command = std::make_unique<ActionDataModel>(engine, 1, loop);
    qml.context().setContextProperty("command", command.get());
    auto* window = qml.load("PlainForm.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    testing::QmlWindows::settle();
    auto* rows = testing::QmlWindows::findItem(window->contentItem(), "parameterRows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->property("count").toInt(), 3);
    EXPECT_NE(testing::QmlWindows::findItem(window->contentItem(), "addParameterButton"), nullptr);
    testing::QmlWindows::screenshot(*window, "editor-plain-parameter-form");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
