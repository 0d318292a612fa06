import QtQuick
import QtQuick.Layouts

// A reply laid out as steps: a badge with the step's position, its title in
// bold and its detail lines.
ColumnLayout {
    id: root

    required property var steps
    property var workspace: null

    spacing: 14
    Repeater {
        model: steps
        RowLayout {
            required property var modelData
            spacing: 10
            Layout.fillWidth: true
            Rectangle {
                Layout.alignment: Qt.AlignTop
                width: 24; height: 24; radius: 12
                color: Qt.rgba(0.2, 0.45, 0.9, 0.12)
                Text {
                    anchors.centerIn: parent
                    text: modelData.badge
                    font.bold: true
                    color: "#1c71d8"
                }
            }
            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                CoachRichText {
                    styled: modelData.title
                    workspace: root.workspace
                    font.bold: true
                    Layout.fillWidth: true
                }
                ColumnLayout {
                    spacing: 4
                    visible: modelData.lines.length > 0
                    Layout.fillWidth: true
                    Repeater {
                        model: modelData.lines
                        CoachLineRow {
                            required property var modelData
                            line: modelData
                            workspace: root.workspace
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
    }
}
