import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The table of the menu and palette editors: column titles, the rows, and
// the footer that adds and deletes records and counts them. Rows are the
// caller's `delegate`, drawn with plain items `rowHeight` high and placed in
// the columns by `cellX`/`cellWidth`; they are made only as they scroll into
// view, so a long list costs the tab's first frame only its visible rows. A
// click selects a row; a right click selects it and asks for its menu.
ColumnLayout {
    id: pane

    // The list's view model: select(id), removeEnabled, countText.
    required property var list
    // [title, width] per column; width 0 takes what is left (at least 140).
    required property var columns
    property alias delegate: rows.delegate
    property alias rowsName: rows.objectName
    property string rowsTitle: ""
    // The footer buttons' object names and help texts.
    property string addName: ""
    property string addHelp: ""
    property string deleteName: ""
    property string deleteHelp: ""
    readonly property int rowHeight: 24

    signal addClicked()
    signal deleteClicked()
    // A right click on the row of `recordID`, at (x, y) in `row`.
    signal rowMenuRequested(var recordID, Item row, real x, real y)

    // What the fixed columns leave to the one that fills.
    readonly property real fillWidth: {
        let fixed = 12
        for (const column of columns)
            fixed += column[1]
        return Math.max(140, rows.width - fixed)
    }
    readonly property var cellX: {
        const starts = []
        let x = 8
        for (const column of columns) {
            starts.push(x)
            x += column[1] > 0 ? column[1] : fillWidth
        }
        return starts
    }
    function cellWidth(index) {
        return columns[index][1] > 0 ? columns[index][1] : fillWidth
    }
    // The row under `point` of a handler on the list, or null.
    function rowAt(point) {
        return rows.itemAt(point.position.x + rows.contentX, point.position.y + rows.contentY)
    }

    spacing: 0

    Item {
        Layout.fillWidth: true
        implicitHeight: 22
        Repeater {
            model: pane.columns
            Text {
                required property var modelData
                required property int index
                x: pane.cellX[index]
                width: pane.cellWidth(index)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: modelData[0]
                font.pixelSize: 11
                font.bold: true
                color: pane.palette.placeholderText
            }
        }
    }
    ListView {
        id: rows
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: pane.list
        cacheBuffer: 0
        readonly property color selectedTint: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.15)
        readonly property color evenTint: Qt.rgba(palette.mid.r, palette.mid.g, palette.mid.b, 0.08)
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: pane.rowsTitle
        ScrollBar.vertical: ScrollBar {}

        TapHandler {
            onTapped: point => {
                const row = pane.rowAt(point)
                if (row)
                    pane.list.select(row.recordID)
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: point => {
                const row = pane.rowAt(point)
                if (!row)
                    return
                pane.list.select(row.recordID)
                const at = row.mapFromItem(rows, point.position.x, point.position.y)
                pane.rowMenuRequested(row.recordID, row, at.x, at.y)
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: footer.implicitHeight + 12
        color: pane.palette.window
        RowLayout {
            id: footer
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            ListFooterButton {
                objectName: pane.addName
                glyph: "add"
                helpText: pane.addHelp
                onClicked: pane.addClicked()
            }
            ListFooterButton {
                objectName: pane.deleteName
                glyph: "remove"
                helpText: pane.deleteHelp
                enabled: pane.list.removeEnabled
                onClicked: pane.deleteClicked()
            }
            Item { Layout.fillWidth: true }
            Text {
                text: pane.list.countText
                font.pixelSize: 11
                color: pane.palette.placeholderText
            }
        }
    }
}
