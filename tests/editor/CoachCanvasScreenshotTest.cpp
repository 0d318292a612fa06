// The canvas with elements and empty, embedded and standalone, and the
// radar banner folded and unfolded in both widths, drawn to PNGs.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "editor/coach-views/CanvasViewModel.h"
#include "editor/coach-views/RadarBannerModel.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

class CoachCanvasScreenshotTest : public ::testing::Test {
protected:
    QQuickWindow* show(const char* subject) {
        qml.context().setContextProperty("gallerySubject", QString::fromUtf8(subject));
        qml.context().setContextProperty("standaloneCanvas", &standalone);
        qml.context().setContextProperty("embeddedCanvas", &embedded);
        qml.context().setContextProperty("fullBannerModel", &fullBanner);
        qml.context().setContextProperty("compactBannerModel", &compactBanner);
        auto* window = qml.load("CanvasGallery.qml");
        EXPECT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
        return window;
    }
    // The standalone canvas with 60 lines, more than it shows at once.
    QQuickWindow* showLongCanvas() {
        for (int i = 0; i < 60; ++i)
            canvas.addText("Line " + std::to_string(i));
        return show("standalone");
    }
    QQuickItem* item(QQuickWindow& window, const char* name) {
        return testing::QmlWindows::findItem(window.contentItem(), QString::fromUtf8(name));
    }

    platform::VirtualTimeLoop loop;
    platform::NotificationCenter notifications;
    platform::SimClipboard clipboard{loop};
    CanvasManager canvas{notifications, loop};
    CanvasViewModel standalone{canvas, false, &clipboard};
    CanvasViewModel embedded{canvas, true, &clipboard};
    RadarBannerModel fullBanner{loop, false};
    RadarBannerModel compactBanner{loop, true};
    testing::QmlWindows qml;
};

TEST_F(CoachCanvasScreenshotTest, TheStandaloneCanvasEmptyThenWithEachKindOfElement) {
    auto* window = show("standalone");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(item(*window, "canvasEmptyState")->isVisible());
    EXPECT_TRUE(item(*window, "canvasCopy")->isVisible());
    EXPECT_FALSE(item(*window, "canvasFullScreen")->isVisible());
    EXPECT_EQ(item(*window, "canvasShowDemo"), nullptr) << "no invented sample is offered";
    testing::QmlWindows::screenshot(*window, "canvas-standalone-empty");

    canvas.addHeading("Morning routine");
    canvas.addText("The steps of the routine.");
    canvas.addDivider();
    canvas.addStatus("Shortcut saved", CanvasStatusKind::success);
    canvas.addCode("xdg-open ~/Documents", "sh");
    canvas.updateProgress("Copying files", 0.75);
    canvas.addAction("Run Morning Routine", "morning-routine");
    testing::QmlWindows::settle();
    EXPECT_FALSE(item(*window, "canvasEmptyState")->isVisible());
    EXPECT_EQ(item(*window, "canvasCount")->property("text").toString(), "7 items");
    testing::QmlWindows::screenshot(*window, "canvas-standalone-elements");

    // An action button reports its identifier to the handler.
    std::vector<std::string> pressed;
    canvas.setOnAction([&](const std::string& identifier) { pressed.push_back(identifier); });
    auto* action = item(*window, "canvasAction:morning-routine");
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      action->mapToScene({action->width() / 2, action->height() / 2}).toPoint());
    testing::QmlWindows::settle();
    EXPECT_EQ(pressed, std::vector<std::string>{"morning-routine"});
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(CoachCanvasScreenshotTest, ANewLastRowScrollsALongCanvasToItsEnd) {
    auto* window = showLongCanvas();
    ASSERT_NE(window, nullptr);
    auto* rows = item(*window, "canvasRows");
    ASSERT_NE(rows, nullptr);
    const auto atEnd = [rows] { return rows->property("atYEnd").toBool(); };
    EXPECT_FALSE(atEnd()) << "shown from the top";

    canvas.addStatus("The new last row", CanvasStatusKind::success);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!atEnd() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(atEnd());
    testing::QmlWindows::screenshot(*window, "canvas-standalone-scrolled");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(CoachCanvasScreenshotTest, ALongCanvasHasAScrollBarUnderThePointerThatScrollsIt) {
    auto* window = showLongCanvas();
    ASSERT_NE(window, nullptr);
    auto* rows = item(*window, "canvasRows");
    ASSERT_NE(rows, nullptr);

    QTest::mouseMove(window, rows->mapToScene({rows->width() / 2, rows->height() / 2}).toPoint());
    testing::QmlWindows::settle();
    auto* bar = item(*window, "canvasScrollBar");
    ASSERT_NE(bar, nullptr) << "the pointer on the rows brings the scroll bar";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentItem(), rows) << "beside the rows, not scrolled with them";
    EXPECT_NEAR(bar->x() + bar->width(), rows->width(), 1);
    EXPECT_LT(bar->property("size").toDouble(), 1);

    // Dragging its handle down scrolls the rows.
    const QPointF handle = bar->mapToScene({bar->width() / 2, 10});
    QTest::mousePress(window, Qt::LeftButton, {}, handle.toPoint());
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, (handle + QPointF(0, 20 * step)).toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, {}, (handle + QPointF(0, 200)).toPoint());
    testing::QmlWindows::settle();
    EXPECT_GT(rows->property("contentY").toDouble(), 0);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(CoachCanvasScreenshotTest, TheEmbeddedCanvasEmpty) {
    auto* window = show("embedded");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(item(*window, "canvasEmptyState")->isVisible());
    EXPECT_TRUE(item(*window, "canvasFullScreen")->isVisible());
    EXPECT_FALSE(item(*window, "canvasCopy")->isVisible());
    testing::QmlWindows::screenshot(*window, "canvas-embedded-empty");

    // Its expand button asks the editor for the canvas area.
    int reveals = 0;
    const auto watch = notifications.observe(CanvasManager::showCanvasSection,
                                             [&](const platform::UserInfo&) { ++reveals; });
    auto* expand = item(*window, "canvasFullScreen");
    QTest::mouseClick(window, Qt::LeftButton, {},
                      expand->mapToScene({expand->width() / 2, expand->height() / 2}).toPoint());
    testing::QmlWindows::settle();
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(CoachCanvasScreenshotTest, TheBannerFoldedFullAndCompact) {
    auto* window = show("banner");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(item(*window, "radarLabel")->isVisible()) << "folded: only the icon";
    EXPECT_FALSE(item(*window, "radarDismiss")->isVisible());
    testing::QmlWindows::screenshot(*window, "radar-banner-collapsed");

    fullBanner.pointerEntered();
    compactBanner.pointerEntered();
    testing::QmlWindows::settle();
    auto* full = item(*window, "fullBanner");
    auto* compact = item(*window, "compactBanner");
    const auto child = [](QQuickItem* banner, const char* name) {
        return testing::QmlWindows::findItem(banner, QString::fromUtf8(name));
    };
    EXPECT_TRUE(child(full, "radarPrompt")->isVisible());
    EXPECT_FALSE(child(compact, "radarPrompt")->isVisible());
    EXPECT_EQ(child(full, "radarShowPoster")->property("text").toString(), "Show Poster");
    EXPECT_EQ(child(compact, "radarShowPoster")->property("text").toString(), "Poster");
    EXPECT_EQ(child(compact, "radarAskCoach")->property("text").toString(), "Coach");
    EXPECT_EQ(child(compact, "radarTitle")->property("maximumLineCount").toInt(), 2);
    EXPECT_EQ(child(compact, "radarMessage")->property("maximumLineCount").toInt(), 3);
    EXPECT_LE(compact->width(), 420);
    testing::QmlWindows::screenshot(*window, "radar-banner-full-and-compact");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
