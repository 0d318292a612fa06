import QtQuick
import QtQuick.Controls

// The guide's "Step 2 of 3" capsule.
Label {
    id: badge

    property int step: 1
    property int steps: 3

    text: qsTr("Step %1 of %2").arg(step).arg(steps)
    font.pixelSize: 11
    font.bold: true
    color: palette.highlight
    leftPadding: 8
    rightPadding: 8
    topPadding: 3
    bottomPadding: 3
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(badge.palette.highlight.r, badge.palette.highlight.g, badge.palette.highlight.b, 0.12)
    }
    Accessible.name: text
}
