import QtQuick

// The round help button that opens a manual chapter; `clicked` opens it.
// It sits in the Preferences window's first frame.
PlainButton {
    id: button

    property string helpText: qsTr("Open Manual")

    implicitWidth: 28
    implicitHeight: 28
    tip: helpText
    Keys.onReturnPressed: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 4
        visible: button.hovered || button.pressed || button.activeFocus
        color: button.pressed ? button.palette.mid
                              : button.hovered ? button.palette.button : "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: button.palette.highlight
    }
    Image {
        anchors.centerIn: parent
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        source: "image://symbol/questionmark.circle?color=" + encodeURIComponent(button.palette.windowText)
    }
}
