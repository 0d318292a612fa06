import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A toggle bound to one bool entry of the command; `help` shows on hover.
CheckBox {
    id: toggle

    property var model: null
    property string key: ""
    property bool fallback: false
    property string help: ""

    Layout.leftMargin: 108
    checked: model ? (model.revision, model.boolValue(key, fallback)) : fallback
    onToggled: model.setBool(key, checked)
    Accessible.name: text
    ToolTip.visible: help !== "" && hovered
    ToolTip.text: help
    ToolTip.delay: 600
}
