import QtQuick

// A pulsing ring around its parent while `active`: where the guide wants
// the user to act.
Rectangle {
    id: ring

    property bool active: false
    property real cornerRadius: 8

    anchors.fill: parent
    anchors.margins: -4
    radius: cornerRadius + 4
    color: "transparent"
    border.width: 2
    border.color: palette.highlight
    visible: active
    z: 10

    SequentialAnimation on opacity {
        running: ring.active
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.35; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.35; to: 1.0; duration: 700; easing.type: Easing.InOutQuad }
    }
}
