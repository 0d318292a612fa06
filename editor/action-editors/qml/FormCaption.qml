import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A caption line: small, secondary, wrapping as far as it needs.
Label {
    Layout.fillWidth: true
    font.pixelSize: 11
    color: palette.placeholderText
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
