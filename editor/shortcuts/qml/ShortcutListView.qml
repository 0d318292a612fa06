import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qivra.Editor

// The Shortcuts workspace list over a ShortcutListViewModel (`list`): one
// row per shortcut (a click selects it, Ctrl-click adds it), and the plus
// and minus buttons below. Anchored plain items: a layout costs the
// window's first frame more.
Item {
    id: view

    required property var list

    ListView {
        id: rows
        objectName: "shortcutRows"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: footerLine.top
        clip: true
        model: view.list
        // Rows are made only as they scroll into view: a large library costs
        // the first frame no delegates off screen.
        cacheBuffer: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Shortcuts")
        // A click selects the row under it, Ctrl-click adds it: one handler
        // for every row.
        TapHandler {
            id: tap
            onTapped: eventPoint => {
                const row = rows.itemAt(eventPoint.position.x + rows.contentX, eventPoint.position.y + rows.contentY)
                if (row)
                    view.list.select(row.shortcutID, (tap.point.modifiers & Qt.ControlModifier) !== 0)
            }
        }
        // One item per row over the list's one ground, drawing its name and
        // summary itself, and its own ground only while selected: rows are
        // most of what the list costs a frame.
        delegate: RowLines {
            id: entry
            required property var shortcutID
            required property string name
            required property bool active
            required property bool selected
            required property string summary
            // As high as its lines, its implicit height.
            width: rows.width
            Accessible.role: Accessible.ListItem
            Accessible.name: name
            Accessible.selected: selected
            Accessible.onPressAction: view.list.select(shortcutID, false)
            fillColor: selected ? view.palette.highlight : "transparent"
            leftPadding: 6
            rightPadding: 6
            topPadding: 6
            spacing: 2
            text: name
            font.bold: true
            textOpacity: active ? 1.0 : 0.5
            color: selected ? view.palette.highlightedText : view.palette.text
            secondText: summary
            secondFont.pixelSize: 11
            secondColor: selected ? view.palette.highlightedText : view.palette.placeholderText
        }
        // The rows' ground: the list's own color as far as its rows reach.
        Rectangle {
            parent: rows
            z: -1
            width: rows.width
            height: Math.max(0, Math.min(rows.height, rows.originY + rows.contentHeight - rows.contentY))
            color: view.palette.base
        }
        Text {
            anchors.centerIn: parent
            visible: rows.count === 0
            text: qsTr("No Shortcuts")
            textFormat: Text.PlainText
            color: view.palette.placeholderText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Rectangle {
        id: footerLine
        y: buttons.y - 4 - height
        width: view.width
        height: 1
        color: view.palette.mid
    }
    Row {
        id: buttons
        x: 4
        y: view.height - 4 - height
        spacing: 2
        ListFooterButton {
            objectName: "newShortcutButton"
            glyph: "add"
            helpText: qsTr("New Shortcut")
            Accessible.name: qsTr("New Shortcut")
            onClicked: view.list.newShortcut()
        }
        ListFooterButton {
            objectName: "deleteShortcutButton"
            glyph: "remove"
            enabled: view.list.selectionCount > 0
            helpText: qsTr("Delete the selected shortcuts")
            Accessible.name: qsTr("Delete Shortcut")
            onClicked: view.list.deleteSelected()
        }
    }
}
