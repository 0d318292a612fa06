#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

// A row's lines as RowLines draws them and as a Rectangle with a Text per
// line draws them, side by side in one window drawn by the software renderer
// the program's windows use: the two pictures must be the same, pixel for
// pixel, and the rows as high.
struct RowCase {
    const char* what;
    // The row's size, and RowLines' properties (the Text pair reads the
    // same values from `row`).
    int width;
    int height;  // 0: the row's implicit height
    const char* properties;
};

QByteArray sideBySide(const RowCase& row) {
    const QByteArray size = "width: " + QByteArray::number(row.width) +
                            (row.height ? "; height: " + QByteArray::number(row.height) : "");
    return R"(
import QtQuick
import Qivra.Editor
Window {
    width: 2 * )" +
           QByteArray::number(row.width) + R"( + 20
    height: 120
    visible: true
    color: "#eeeeee"
    RowLines {
        id: row
        objectName: "drawn"
        x: 0
        )" +
           size + "\n" + row.properties + R"(
    }
    Rectangle {
        objectName: "texts"
        x: row.width + 20
        width: row.width
        height: row.height
        color: row.fillColor
        readonly property real linesHeight: first.height + (row.secondText !== "" ? second.height : 0)
        // The lines' height with the top padding above and below them.
        readonly property real paddedHeight: 2 * row.topPadding + linesHeight + (row.secondText !== "" ? row.spacing : 0)
        readonly property real linesTop: row.topPadding + (row.centred ? (height - row.topPadding - linesHeight) / 2 : 0)
        Text {
            id: first
            x: row.leftPadding
            y: parent.linesTop
            width: row.width - row.leftPadding - row.rightPadding
            text: row.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: row.font
            color: row.color
            opacity: row.textOpacity
        }
        Text {
            id: second
            visible: row.secondText !== ""
            x: first.x
            y: first.y + first.height + row.spacing
            width: first.width
            text: row.secondText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: row.secondFont
            color: row.secondColor
        }
    }
}
)";
}

class RowLinesTest : public ::testing::Test {
protected:
    testing::QmlWindows qml;
};

TEST_F(RowLinesTest, DrawsItsLinesAsTextItemsDrawThem) {
    const RowCase cases[] = {
        {"a bold line on a highlight, with a second line below", 240, 0, R"row(
            fillColor: "#3070c0"; topPadding: 6; leftPadding: 6; rightPadding: 6; spacing: 2
            text: "Open Mail"; font.bold: true; color: "white"
            secondText: "1 command · Super+Ctrl+M"; secondFont.pixelSize: 11
            secondColor: "#dddddd")row"},
        {"a dimmed first line", 240, 0, R"row(
            topPadding: 6; leftPadding: 6; rightPadding: 6; spacing: 2
            text: "Switched Off"; font.bold: true; textOpacity: 0.5; color: "black"
            secondText: "0 commands"; secondFont.pixelSize: 11; secondColor: "gray")row"},
        {"one line centred", 220, 28, R"row(
            leftPadding: 34; rightPadding: 6; centred: true
            text: "Universal (all contexts)"; font.pixelSize: 13; color: "black")row"},
        {"two lines centred, the spacing below them", 220, 40, R"row(
            leftPadding: 50; rightPadding: 6; centred: true; spacing: 1
            text: "Mail"; font.pixelSize: 13; color: "black"
            secondText: "org.gnome.Evolution"; secondFont.pixelSize: 10
            secondColor: "gray")row"},
        {"centred below a top padding", 220, 26, R"row(
            leftPadding: 10; rightPadding: 6; topPadding: 6; centred: true
            text: "Contexts"; font.pixelSize: 11; font.bold: true; color: "gray")row"},
        {"a title too long for the row, elided", 160, 28, R"row(
            leftPadding: 28; rightPadding: 6; centred: true
            text: "Application Not Running (12)"; font.bold: true; color: "black")row"},
        {"right-to-left text, aligned right", 220, 28, R"row(
            leftPadding: 34; rightPadding: 6; centred: true
            text: "דואר נכנס"; color: "black")row"},
    };
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.what);
        QQmlComponent component(&qml.engine());
        component.setData(sideBySide(row), QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto* window = qobject_cast<QQuickWindow*>(made.get());
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        testing::QmlWindows::settle();
        auto* drawn = window->findChild<QQuickItem*>("drawn");
        auto* texts = window->findChild<QQuickItem*>("texts");
        ASSERT_TRUE(drawn && texts);
        EXPECT_EQ(drawn->implicitHeight(), texts->property("paddedHeight").toReal());
        const QImage frame = window->grabWindow();
        const QImage ours = frame.copy(drawn->mapRectToScene(drawn->boundingRect()).toRect());
        const QImage theirs = frame.copy(texts->mapRectToScene(texts->boundingRect()).toRect());
        QImage ground(ours.size(), ours.format());
        ground.fill(ours.pixel(0, 0));
        EXPECT_NE(ours, ground) << "draws no text";
        EXPECT_EQ(ours, theirs);
        if (ours != theirs) testing::QmlWindows::save(frame, QString("row-lines-") + row.what);
    }
}

}  // namespace
}  // namespace qivra::editor
