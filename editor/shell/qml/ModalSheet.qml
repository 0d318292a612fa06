import QtQuick
import QtQuick.Controls

// A sheet shown over the window while `shown` is true; its content takes
// the keys (Return, Escape) and says when it is done. Closing it any other
// way calls `dismissed`. Its title names it to a screen reader; the
// content draws its own heading.
Dialog {
    id: sheet

    required property bool shown
    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 20
    header: null
    visible: shown
    background: Rectangle {
        color: sheet.palette.window
        border.color: sheet.palette.mid
        radius: 8
    }
    onOpened: if (contentItem) contentItem.forceActiveFocus()
    onClosed: if (shown) dismissed()
}
