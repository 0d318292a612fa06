import QtQuick
import QtQuick.Controls

// A borderless chevron button that moves a list's selected row.
ToolButton {
    id: button

    property string symbol: "chevron.up"
    property string helpText: ""

    implicitWidth: 22
    implicitHeight: 22
    display: AbstractButton.IconOnly
    text: helpText
    icon.source: "image://symbol/" + symbol + "?color=" + encodeURIComponent(button.palette.windowText)
    icon.width: 12
    icon.height: 12
    Accessible.name: helpText
    ToolTip.visible: hovered && helpText !== ""
    ToolTip.text: helpText
}
