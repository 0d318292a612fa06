import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Shortcuts workspace list over a ShortcutListViewModel (`list`): one
// row per shortcut (a click selects it, Ctrl-click adds it), and the plus
// and minus buttons below.
ColumnLayout {
    id: view

    required property var list

    spacing: 0

    ListView {
        id: rows
        objectName: "shortcutRows"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: view.list
        // Rows are made only as they scroll into view: a large library costs
        // the first frame no delegates off screen.
        cacheBuffer: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Shortcuts")
        delegate: ItemDelegate {
            id: entry
            required property var shortcutID
            required property string name
            required property bool active
            required property bool selected
            required property string summary
            width: rows.width
            highlighted: selected
            Accessible.name: name
            Accessible.onPressAction: view.list.select(shortcutID, false)
            MouseArea {
                anchors.fill: parent
                onClicked: mouse => view.list.select(entry.shortcutID,
                                                     (mouse.modifiers & Qt.ControlModifier) !== 0)
            }
            // Plain items: rows are most of what the list costs a frame.
            contentItem: Item {
                implicitHeight: nameLine.implicitHeight + 2 + summaryLine.implicitHeight
                Text {
                    id: nameLine
                    width: parent.width
                    text: entry.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.bold: true
                    opacity: entry.active ? 1.0 : 0.5
                    color: entry.highlighted ? entry.palette.highlightedText : entry.palette.text
                }
                Text {
                    id: summaryLine
                    y: nameLine.height + 2
                    width: parent.width
                    text: entry.summary
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: entry.highlighted ? entry.palette.highlightedText : entry.palette.placeholderText
                }
            }
        }
        Label {
            anchors.centerIn: parent
            visible: rows.count === 0
            text: qsTr("No Shortcuts")
            color: view.palette.placeholderText
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: view.palette.mid
    }
    RowLayout {
        Layout.margins: 4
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
        Item { Layout.fillWidth: true }
    }
}
