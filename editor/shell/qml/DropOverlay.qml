import QtQuick
import QtQuick.Controls

// Shown while a file is dragged over the editor: an accent wash, the drop
// hint and a dashed accent border inset 8 points. Takes no mouse events.
Item {
    id: overlay

    readonly property color accent: palette.highlight

    Rectangle {
        anchors.fill: parent
        color: overlay.accent
        opacity: 0.08
    }
    Rectangle {
        anchors.centerIn: parent
        width: hint.implicitWidth + 40
        height: hint.implicitHeight + 24
        radius: 12
        color: overlay.palette.window
        border.color: overlay.accent
        Label {
            id: hint
            anchors.centerIn: parent
            text: qsTr("Drop a .qvex or .json file to import it")
            font.pixelSize: 17
            font.bold: true
            color: overlay.accent
        }
    }
    Canvas {
        id: border
        anchors.fill: parent
        anchors.margins: 8
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = overlay.accent
            ctx.lineWidth = 3
            ctx.setLineDash([10 / 3, 5 / 3])
            const r = 12, w = width - 3, h = height - 3
            ctx.beginPath()
            ctx.roundedRect(1.5, 1.5, w, h, r, r)
            ctx.stroke()
        }
    }
}
