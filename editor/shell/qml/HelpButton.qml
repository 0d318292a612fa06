import QtQuick
import QtQuick.Controls

// The round help button that opens a manual chapter; `clicked` opens it.
ToolButton {
    id: button

    property string helpText: qsTr("Open Manual")

    implicitWidth: 28
    implicitHeight: 28
    padding: 2
    icon.source: "image://symbol/questionmark.circle?color=" + encodeURIComponent(button.palette.windowText)
    icon.width: 20
    icon.height: 20
    icon.color: "transparent"
    ToolTip.visible: hovered
    ToolTip.text: helpText
    Accessible.name: helpText
}
