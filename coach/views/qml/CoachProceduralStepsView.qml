import QtQuick

// A reply laid out as steps: a badge with the step's position, its title in
// bold and its detail lines.
Column {
    id: root

    required property var steps
    property var workspace: null

    spacing: 14
    Repeater {
        model: root.steps
        Item {
            id: step
            required property var modelData
            width: root.width
            height: Math.max(24, body.height)
            Rectangle {
                width: 24; height: 24; radius: 12
                color: Qt.rgba(0.2, 0.45, 0.9, 0.12)
                Text {
                    anchors.centerIn: parent
                    text: step.modelData.badge
                    font.bold: true
                    color: "#1c71d8"
                }
            }
            Column {
                id: body
                x: 34
                width: step.width - x
                spacing: 6
                CoachRichText {
                    width: body.width
                    styled: step.modelData.title
                    workspace: root.workspace
                    font.bold: true
                }
                Column {
                    visible: step.modelData.lines.length > 0
                    width: body.width
                    spacing: 4
                    Repeater {
                        model: step.modelData.lines
                        CoachLineRow {
                            required property var modelData
                            width: body.width
                            line: modelData
                            workspace: root.workspace
                        }
                    }
                }
            }
        }
    }
}
