import QtQuick

// The short dash of a table cell with nothing to show: a line, not a text,
// so a row costs no text layout for it.
Rectangle {
    // The RecordListPane whose palette it takes.
    required property var pane

    anchors.verticalCenter: parent.verticalCenter
    width: 9
    height: 1
    color: pane.palette.text
    opacity: 0.3
}
