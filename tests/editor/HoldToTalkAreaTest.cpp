#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

// Press and release only: a drag off the area still ends the hold on its
// release, and a release that had no press here does nothing.
TEST(HoldToTalkArea, AHoldEndsOnItsReleaseWhereverThePointerWent) {
    qivra::testing::QmlWindows qml;
    QQuickWindow* window = qml.load("HoldHarness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    const auto count = [&](const char* name) { return window->property(name).toInt(); };

    struct Step {
        const char* what;
        QPoint press, release;  // press (-1, -1): no press
        int presses, releases;
    } const steps[] = {
        {"held in place", {100, 70}, {100, 70}, 1, 1},
        {"dragged off, released", {100, 70}, {280, 190}, 2, 2},
        {"released without a press", {-1, -1}, {100, 70}, 2, 2},
        {"pressed beside it", {10, 10}, {100, 70}, 2, 2},
    };
    for (const auto& step : steps) {
        if (step.press.x() >= 0) {
            QTest::mousePress(window, Qt::LeftButton, {}, step.press);
            QTest::mouseMove(window, (step.press + step.release) / 2);
            QTest::mouseMove(window, step.release);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, step.release);
        qivra::testing::QmlWindows::settle();
        EXPECT_EQ(count("presses"), step.presses) << step.what;
        EXPECT_EQ(count("releases"), step.releases) << step.what;
    }
}

}  // namespace
}  // namespace qivra::editor
