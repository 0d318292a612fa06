import QtQuick
import QtQuick.Controls

// The plus or minus button under a list: no bezel; dimmed when disabled,
// 70% opacity and 94% size while pressed.
PlainButton {
    id: button

    // "add" or "remove"
    property string glyph: "add"
    property bool compact: false
    property string helpText: ""

    readonly property int symbolSize: compact ? 15 : 18
    readonly property int side: compact ? 22 : 28

    implicitWidth: side
    implicitHeight: side
    tip: helpText
    Accessible.name: helpText !== "" ? helpText : glyph === "add" ? qsTr("Add") : qsTr("Remove")

    Image {
        anchors.centerIn: parent
        width: button.symbolSize
        height: button.symbolSize
        sourceSize: Qt.size(button.symbolSize, button.symbolSize)
        opacity: !button.enabled ? 0.35 : button.pressed ? 0.7 : 1.0
        scale: button.pressed ? 0.94 : 1.0
        source: "image://symbol/" + (button.glyph === "add" ? "plus" : "minus") + "?color="
                + encodeURIComponent(button.enabled ? button.palette.windowText
                                                    : button.palette.placeholderText)
    }
}
