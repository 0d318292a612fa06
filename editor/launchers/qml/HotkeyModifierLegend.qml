import QtQuick
import QtQuick.Controls

// The legend of the key names used in key-combination texts.
Label {
    text: qsTr("Legend: Ctrl   Super   Alt   Shift   ↓ key down   ↑ key up")
    font.pixelSize: 10
    color: palette.placeholderText
    wrapMode: Text.Wrap
    maximumLineCount: 2
}
