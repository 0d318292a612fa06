import QtQuick
import QtQuick.Controls

// The plus button that attaches a context to a menu or palette: a click
// pops up the contexts `entries()` offers (a disabled "No more contexts"
// when none is left); choosing one calls `picked(contextID)`.
ListFooterButton {
    id: button

    // Returns [{title, contextID, enabled}], read on every click.
    property var entries: function() { return [] }
    signal picked(var contextID)

    glyph: "add"
    compact: true
    helpText: qsTr("Add a context")
    implicitWidth: 22
    implicitHeight: 22
    onClicked: {
        while (popup.count > 0)
            popup.removeItem(popup.itemAt(0))
        for (const entry of button.entries()) {
            const item = itemComponent.createObject(popup.contentItem, { text: entry.title, enabled: entry.enabled })
            item.Accessible.name = entry.title
            const id = entry.contextID
            item.triggered.connect(() => button.picked(id))
            popup.addItem(item)
        }
        popup.popup(button, 0, button.height)
    }

    Component {
        id: itemComponent
        MenuItem {}
    }
    Menu {
        id: popup
    }
}
