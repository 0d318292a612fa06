import QtQuick
import QtQuick.Controls

// A pane's heading (`level` 1) or a group's (2).
Label {
    property int level: 1
    font.bold: true
    font.pixelSize: level === 1 ? 15 : 13
}
