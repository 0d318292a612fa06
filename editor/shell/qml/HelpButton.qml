import QtQuick
import QtQuick.Controls

// The round help button that opens a manual chapter; `clicked` opens it.
// Drawn with plain items rather than a templated button: it sits in the
// Preferences window's first frame.
Item {
    id: button

    property string helpText: qsTr("Open Manual")
    signal clicked()

    implicitWidth: 28
    implicitHeight: 28
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: helpText
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    ToolTip.visible: pointer.containsMouse
    ToolTip.text: helpText

    Rectangle {
        anchors.fill: parent
        radius: 4
        visible: pointer.containsMouse || pointer.pressed || button.activeFocus
        color: pointer.pressed ? button.palette.mid
                               : pointer.containsMouse ? button.palette.button : "transparent"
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
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
