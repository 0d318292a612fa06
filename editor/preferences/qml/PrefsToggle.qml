import QtQuick
import QtQuick.Controls

// A preferences switch: its title says what it does; `help` is its tooltip.
Switch {
    id: toggle

    property string help

    Accessible.name: text
    Accessible.description: help
    ToolTip.visible: help.length > 0 && hovered
    ToolTip.text: help
    ToolTip.delay: 600
}
