import QtQuick
import QtQuick.Controls

// The window's editing sheet: an in-window modal sheet that, once per
// opening, grows from the point the user clicked (none when the user asked
// for no window animation). `presentation` is a SheetPresentation; the sheet
// closes itself through presentation.dismiss(). Its title names it to a
// screen reader; the sheet draws its own heading.
Dialog {
    id: sheet

    required property var presentation
    property bool growing: false

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 16
    header: null
    background: Rectangle {
        color: sheet.palette.window
        border.color: sheet.palette.mid
        radius: 8
    }

    onClosed: if (presentation.open) presentation.dismiss()

    function follow() {
        if (presentation.open && !opened && !visible) {
            growing = presentation.takeGrowth()
            open()
        } else if (!presentation.open && visible) {
            close()
        }
    }

    // A sheet made on its first presenting (StagedLoader) opens as it is made.
    Component.onCompleted: if (presentation.open) follow()

    Connections {
        target: sheet.presentation
        function onChanged() { sheet.follow() }
    }

    readonly property real restX: parent ? Math.round((parent.width - width) / 2) : 0
    readonly property real restY: parent ? Math.round((parent.height - height) / 2) : 0
    x: restX
    y: restY
    transformOrigin: Popup.TopLeft

    enter: growing ? growth : null
    readonly property Transition growth: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: sheet.presentation.origin.x; to: sheet.restX; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: sheet.presentation.origin.y; to: sheet.restY; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.02; to: 1.0; duration: 200; easing.type: Easing.OutCubic }
        }
    }
    exit: null
}
