import QtQuick
import QtQuick.Layouts

// One step detail or lesson line: numbered lines show only their text,
// others a grey bullet; nested lines are indented 18 points.
RowLayout {
    id: root

    required property var line
    property var workspace: null

    spacing: 6
    Layout.leftMargin: line.nestLevel !== 0 ? 18 : 0
    Rectangle {
        visible: !line.numbered
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 7
        width: 5; height: 5; radius: 2.5
        color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
    }
    CoachRichText {
        styled: line
        workspace: root.workspace
        Layout.fillWidth: true
    }
}
