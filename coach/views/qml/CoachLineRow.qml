import QtQuick

// One step detail or lesson line: numbered lines show only their text,
// others a grey bullet; nested lines are indented 18 points.
Item {
    id: root

    required property var line
    property var workspace: null

    readonly property real indent: line.nestLevel !== 0 ? 18 : 0
    readonly property real textX: indent + (line.numbered ? 0 : 11)

    implicitWidth: textX + body.implicitWidth
    implicitHeight: body.height
    Rectangle {
        visible: !root.line.numbered
        x: root.indent
        y: 7
        width: 5; height: 5; radius: 2.5
        color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
    }
    CoachRichText {
        id: body
        x: root.textX
        width: Math.max(0, root.width - root.textX)
        styled: root.line
        workspace: root.workspace
    }
}
